#include "ui/window.h"

#include "platform/terminal/bios_video.h"
#include "ui/box_chars.h"
#include "ui/video.h"

namespace vk {

Window current_window;
SaveStack save_stack;

namespace {

constexpr int RECORD_BYTES = 12;

void push_record(const Window& w) {
    std::uint8_t* p = &save_stack.bytes[static_cast<std::size_t>(save_stack.used)];
    // clang-format off
    p[0] = w.top; p[1] = w.left; p[2] = w.bottom; p[3] = w.right;
    p[4] = w.attr; p[5] = w.box; p[6] = w.width; p[7] = w.height;
    p[8] = w.cursor_row; p[9] = w.cursor_col;
    // clang-format on
    const auto prev = static_cast<std::uint16_t>(w.prev < 0 ? 0xFFFF : w.prev);
    p[10] = static_cast<std::uint8_t>(prev & 0xFF);
    p[11] = static_cast<std::uint8_t>(prev >> 8);
    save_stack.used += RECORD_BYTES;
}

Window record_at(int offset) {
    const std::uint8_t* p = &save_stack.bytes[static_cast<std::size_t>(offset)];
    Window w;
    // clang-format off
    w.top = p[0]; w.left = p[1]; w.bottom = p[2]; w.right = p[3];
    w.attr = p[4]; w.box = p[5]; w.width = p[6]; w.height = p[7];
    w.cursor_row = p[8]; w.cursor_col = p[9];
    // clang-format on
    const int prev = p[10] | (p[11] << 8);
    w.prev = prev == 0xFFFF ? -1 : prev;
    return w;
}

// Writes ch at the 1-based cell (row, col), count times along the row.
void put_at(int row, int col, std::uint8_t ch, std::uint8_t attr, int count) {
    video_set_cursor(row - 1, col - 1, video_page);
    video_put_char(ch, attr, count, video_page);
}

// Draws the border of the current record's rectangle and shrinks the record
// to the interior.
void draw_border() {
    Window& w = current_window;
    const BoxChars* chars = box_chars(w.box);
    if (chars == nullptr) return;
    const int inner_width = w.width - 2;
    const int inner_height = w.height - 2;
    put_at(w.bottom, w.right, chars->bottom_right, w.attr, 1);
    put_at(w.bottom, w.left, chars->bottom_left, w.attr, 1);
    put_at(w.top, w.left, chars->top_left, w.attr, 1);
    if (inner_width > 0) {
        put_at(w.top, w.left + 1, chars->top, w.attr, inner_width);
        put_at(w.bottom, w.left + 1, chars->bottom, w.attr, inner_width);
    }
    put_at(w.top, w.right, chars->top_right, w.attr, 1);
    for (int row = w.top + 1; row <= w.top + inner_height; ++row) {
        put_at(row, w.left, chars->left, w.attr, 1);
        put_at(row, w.right, chars->right, w.attr, 1);
    }
    w.top = static_cast<std::uint8_t>(w.top + 1);
    w.left = static_cast<std::uint8_t>(w.left + 1);
    w.bottom = static_cast<std::uint8_t>(w.bottom - 1);
    w.right = static_cast<std::uint8_t>(w.right - 1);
    w.width = static_cast<std::uint8_t>(w.width - 2);
    w.height = static_cast<std::uint8_t>(w.height - 2);
}

void fill_record(int top, int left, int bottom, int right, std::uint8_t attr, BoxType box) {
    Window& w = current_window;
    w.top = static_cast<std::uint8_t>(top);
    w.left = static_cast<std::uint8_t>(left);
    w.bottom = static_cast<std::uint8_t>(bottom);
    w.right = static_cast<std::uint8_t>(right);
    w.attr = attr;
    w.box = static_cast<std::uint8_t>(box > 255 ? 255 : box);
    w.width = static_cast<std::uint8_t>(right - left + 1);
    w.height = static_cast<std::uint8_t>(bottom - top + 1);
}

}  // namespace

void reset_window_state() {
    current_window = Window{};
    save_stack = {};
}

void window_reset() {
    reset_window_state();
    video_scroll(0, 0, 24, 79, 0, 0x07);
    video_set_cursor(0, 0, video_page);
}

bool window_open(int top, int left, int bottom, int right, std::uint8_t attr, BoxType box) {
    const int cells = (bottom - top + 1) * (right - left + 1);
    if (save_stack.used + RECORD_BYTES + 2 * cells > WINDOW_SAVE_BYTES) return false;

    int row = 0;
    int col = 0;
    host::bios_get_cursor(video_page, row, col);
    current_window.cursor_row = static_cast<std::uint8_t>(row + 1);
    current_window.cursor_col = static_cast<std::uint8_t>(col + 1);
    const int saved_at = save_stack.used;
    push_record(current_window);

    fill_record(top, left, bottom, right, attr, box);
    current_window.prev = saved_at;
    for (int r = bottom; r >= top; --r) {
        for (int c = right; c >= left; --c) {
            std::uint8_t ch = 0;
            std::uint8_t cell_attr = 0;
            video_set_cursor(r - 1, c - 1, video_page);
            host::bios_read_char_attr(video_page, ch, cell_attr);
            save_stack.bytes[static_cast<std::size_t>(save_stack.used)] = ch;
            save_stack.bytes[static_cast<std::size_t>(save_stack.used + 1)] = cell_attr;
            save_stack.used += 2;
        }
    }
    if (box < 6) draw_border();
    const Window& w = current_window;
    if (w.width > 0 && w.height > 0) {
        video_scroll(w.top - 1, w.left - 1, w.bottom - 1, w.right - 1, 0, w.attr);
    }
    video_set_cursor(w.top - 1, w.left - 1, video_page);
    return true;
}

void window_close() {
    Window& w = current_window;
    if (w.prev < 0) {
        video_set_cursor(w.cursor_row - 1, w.cursor_col - 1, video_page);
        return;
    }
    if (w.box <= 5) {
        w.top = static_cast<std::uint8_t>(w.top - 1);
        w.left = static_cast<std::uint8_t>(w.left - 1);
        w.bottom = static_cast<std::uint8_t>(w.bottom + 1);
        w.right = static_cast<std::uint8_t>(w.right + 1);
        w.width = static_cast<std::uint8_t>(w.width + 2);
        w.height = static_cast<std::uint8_t>(w.height + 2);
    }
    int offset = w.prev + RECORD_BYTES;
    for (int r = w.bottom; r >= w.top; --r) {
        for (int c = w.right; c >= w.left; --c) {
            video_set_cursor(r - 1, c - 1, video_page);
            host::bios_write_char_attr(save_stack.bytes[static_cast<std::size_t>(offset)],
                                       save_stack.bytes[static_cast<std::size_t>(offset + 1)], 1, video_page);
            offset += 2;
        }
    }
    save_stack.used = w.prev;
    current_window = record_at(w.prev);
    video_set_cursor(current_window.cursor_row - 1, current_window.cursor_col - 1, video_page);
}

void frame_draw(int top, int left, int bottom, int right, std::uint8_t attr, BoxType box) {
    int row = 0;
    int col = 0;
    host::bios_get_cursor(video_page, row, col);
    const Window spare = current_window;
    fill_record(top, left, bottom, right, attr, box);
    draw_border();
    current_window = spare;
    video_set_cursor(row, col, video_page);
}

void window_goto(int row, int col) {
    video_set_cursor(current_window.top + row - 2, current_window.left + col - 2, video_page);
}

}  // namespace vk
