// The handler installed for DOS critical errors.
#pragma once

namespace vk {

// Records ERROR_CRITICAL, code + 1, and ends the operation; never returns.
[[noreturn]] void critical_error_handler(int dos_code);

}  // namespace vk
