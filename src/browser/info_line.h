// The information line (row 5) above a directory listing: the heading that
// names the loaded directory on the left, its free space on the right.
#pragma once

#include <string_view>

namespace vk {

constexpr int INFO_ROW = 5;

// Clears the information line and writes text from column 1.
void show_info_heading(std::string_view text);
// Writes text on the information line so that it ends at column 78.
void show_info_right(std::string_view text);

}  // namespace vk
