// The mode flag of a view or a print.
#pragma once

namespace vk {

constexpr int ASCII_MODE = 0;  // the bytes as text
constexpr int DUMP_MODE = 1;   // hexadecimal and character dump lines

}  // namespace vk
