// The report at the recovery point and the DOS critical-error handler.
#pragma once

namespace vk {

// Releases what the abandoned operation held and writes the one line.
void show_error();
// What show_error releases besides the screen: the selection flags, the
// COCO files left open and a printer job.
void release_abandoned_operation();
// Installed for DOS critical errors: records ERROR_CRITICAL, code + 1, and
// ends the operation; never returns.
[[noreturn]] void critical_error_handler(int dos_code);

}  // namespace vk
