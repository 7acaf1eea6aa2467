// Video operations in absolute 0-based screen coordinates, one video BIOS
// service each.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk {

void video_set_cursor(int row, int col, int page);
// Writes ch count times from the cursor, then moves the cursor one column
// right unless it is in column 79.
void video_put_char(std::uint8_t ch, std::uint8_t attr, int count, int page);
// Writes each character once and moves right; beyond column 79 every further
// character lands in column 79.
void video_put_string(std::string_view text, std::uint8_t attr, int page);
void cursor_hide();
void cursor_show();
// lines >= 0 scrolls up (0 clears); lines < 0 scrolls down by -lines.
void video_scroll(int top, int left, int bottom, int right, int lines, std::uint8_t attr);
int video_get_mode();
void video_set_mode(int mode);
void video_set_page(int page);

}  // namespace vk
