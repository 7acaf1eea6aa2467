// PC video BIOS (interrupt 10h) services on the text-screen model. Rows and
// columns are absolute and 0-based. Only page 0 exists.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk::host {

void bios_set_cursor(int row, int col, int page);                  // service 02h
void bios_get_cursor(int page, int& row, int& col);                // service 03h
void bios_set_cursor_shape(std::uint8_t start, std::uint8_t end);  // service 01h
// Writes ch with attr count times from the cursor; the cursor does not move (09h).
void bios_write_char_attr(std::uint8_t ch, std::uint8_t attr, int count, int page);
// Writes the characters of text with attr one after another from the
// cursor, moving it one column right after each unless it stands in the
// last column (where the rest then lands) (13h, "update cursor").
void bios_write_string(std::string_view text, std::uint8_t attr, int page);
// Reads the character and attribute at the cursor (08h).
void bios_read_char_attr(int page, std::uint8_t& ch, std::uint8_t& attr);
// Scrolls the rectangle up (06h; lines 0 clears it) or down (07h).
void bios_scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attr);
void bios_scroll_down(int top, int left, int bottom, int right, int lines, std::uint8_t attr);
int bios_get_video_mode();            // 0Fh: 3, or 7 when the console has no colour
void bios_set_video_mode(int mode);   // 00h: sets the mode and clears the screen
void bios_set_active_page(int page);  // 05h

// Teletype output through the DOS console device as the line input echoes
// it: a printable character is written at the cursor keeping the cell's
// attribute and the cursor moves right; 8 moves the cursor left without
// erasing; 7 sounds the bell.
void dos_console_echo(std::uint8_t ch);

}  // namespace vk::host
