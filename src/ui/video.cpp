#include "ui/video.h"

#include "platform/terminal/bios_video.h"

namespace vk {

namespace {

// Moves the cursor of page one column right, unless it stands in column 79.
void advance_cursor(int page) {
    int row = 0;
    int col = 0;
    host::bios_get_cursor(page, row, col);
    if (col < 79) host::bios_set_cursor(row, col + 1, page);
}

}  // namespace

void video_set_cursor(int row, int col, int page) { host::bios_set_cursor(row, col, page); }

void video_put_char(std::uint8_t ch, std::uint8_t attr, int count, int page) {
    host::bios_write_char_attr(ch, attr, count, page);
    advance_cursor(page);
}

void video_put_string(std::string_view text, std::uint8_t attr, int page) { host::bios_write_string(text, attr, page); }

void cursor_hide() { host::bios_set_cursor_shape(0x0F, 0x00); }
void cursor_show() { host::bios_set_cursor_shape(0x06, 0x07); }

void video_scroll(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
    if (lines >= 0) {
        host::bios_scroll_up(top, left, bottom, right, lines, attr);
    } else {
        host::bios_scroll_down(top, left, bottom, right, -lines, attr);
    }
}

int video_get_mode() { return host::bios_get_video_mode(); }
void video_set_mode(int mode) { host::bios_set_video_mode(mode); }
void video_set_page(int page) { host::bios_set_active_page(page); }

}  // namespace vk
