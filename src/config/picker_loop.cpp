#include "config/picker_loop.h"

#include <cstdint>

#include "errors/error_state.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/video.h"
#include "ui/window.h"

namespace vk {

namespace {

// A right-pointing triangle, blinking light grey on black, whatever the
// colour scheme.
constexpr std::uint8_t MARKER_CHAR = 0x10;
constexpr std::uint8_t MARKER_ATTR = 0x87;
constexpr std::uint8_t NO_MARKER_ATTR = 0x07;

constexpr std::uint8_t ARROW_UP = 0x18;
constexpr std::uint8_t ARROW_DOWN = 0x19;

void draw_marker(int row) {
    window_goto(row, 1);
    video_put_char(MARKER_CHAR, MARKER_ATTR, 1, video_page);
}

void remove_marker(int row) {
    window_goto(row, 1);
    video_put_char(' ', NO_MARKER_ATTR, 1, video_page);
}

int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace

bool picker_window_open(int top, int left, int bottom, int right) {
    if (!window_open(top, left, bottom, right, border_selected(), box_types.selected_box)) return false;
    ++recovery_state.open_window_count;
    return true;
}

void picker_window_close() {
    window_close();
    --recovery_state.open_window_count;
}

void picker_write(int row, int col, std::string_view text, std::uint8_t attr) {
    window_goto(row, col);
    video_put_string(text, attr, video_page);
}

void write_arrows_line(int row, int col) {
    window_goto(row, col);
    video_put_char(ARROW_UP, hi_text(), 1, video_page);
    video_put_char(ARROW_DOWN, hi_text(), 1, video_page);
    video_put_string(" = Select   ESC = Exit", hi_text(), video_page);
}

void picker_key_loop(const int* rows, int count, PickerChange change) {
    int item = 1;
    draw_marker(rows[0]);
    for (;;) {
        const int key = key_read();
        if (key == KEY_ESC) return;
        if (key != 0) {
            change(item, upper(key));
            continue;
        }
        const int scan = key_read();
        if (scan != SCAN_DOWN && scan != SCAN_UP) continue;
        remove_marker(rows[item - 1]);
        if (scan == SCAN_DOWN) {
            item = item == count ? 1 : item + 1;
        } else {
            item = item == 1 ? count : item - 1;
        }
        draw_marker(rows[item - 1]);
    }
}

}  // namespace vk
