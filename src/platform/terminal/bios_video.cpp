#include "platform/terminal/bios_video.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/console.h"
#include "platform/terminal/text_screen.h"

namespace vk::host {

namespace {

constexpr std::uint8_t BLANK = ' ';
constexpr std::uint8_t BELL = 7;
constexpr std::uint8_t BACKSPACE = 8;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t CARRIAGE_RETURN = 13;

bool on_screen(int row, int col) { return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS; }

// A scroll rectangle cut to the screen; empty when it lies outside.
struct Rect {
    int top, left, bottom, right;
    bool empty() const { return top > bottom || left > right; }
    int height() const { return bottom - top + 1; }
};

Rect clip_to_screen(int top, int left, int bottom, int right) {
    return {std::max(top, 0), std::max(left, 0), std::min(bottom, SCREEN_ROWS - 1), std::min(right, SCREEN_COLS - 1)};
}

// Copies the cells of row from into row to, within the rectangle's columns.
// The cells of a row are side by side in memory: one block move.
void copy_row(TextScreen& screen, const Rect& rect, int from, int to) {
    const std::size_t cells = static_cast<std::size_t>(rect.right - rect.left + 1);
    std::memmove(&screen.char_at(to, rect.left), &screen.char_at(from, rect.left), cells * 2);
}

void blank_row(TextScreen& screen, const Rect& rect, int row, std::uint8_t attr) {
    for (int col = rect.left; col <= rect.right; ++col) {
        screen.char_at(row, col) = BLANK;
        screen.attr_at(row, col) = attr;
    }
}

// Lines of 0, or at least the height, clear the whole rectangle.
int effective_lines(const Rect& rect, int lines) {
    return (lines <= 0 || lines > rect.height()) ? rect.height() : lines;
}

// The teletype's line feed: next row, scrolling the screen at the bottom.
void teletype_line_feed(TextScreen& screen) {
    if (screen.cursor_row < SCREEN_ROWS - 1) {
        ++screen.cursor_row;
        return;
    }
    std::uint8_t attr =
        on_screen(screen.cursor_row, screen.cursor_col) ? screen.attr_at(screen.cursor_row, screen.cursor_col) : 0x07;
    bios_scroll_up(0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, 1, attr);
}

}  // namespace

void bios_set_cursor(int row, int col, int /*page*/) {
    TextScreen& screen = text_screen();
    screen.cursor_row = row;
    screen.cursor_col = col;
}

void bios_get_cursor(int /*page*/, int& row, int& col) {
    const TextScreen& screen = text_screen();
    row = screen.cursor_row;
    col = screen.cursor_col;
}

void bios_set_cursor_shape(std::uint8_t start, std::uint8_t end) {
    TextScreen& screen = text_screen();
    screen.cursor_start = start;
    screen.cursor_end = end;
}

// As on the PC the cells follow one another in memory: a count longer than
// the rest of the row goes on in the next rows, and stops at the screen's end.
void bios_write_char_attr(std::uint8_t ch, std::uint8_t attr, int count, int /*page*/) {
    TextScreen& screen = text_screen();
    if (!on_screen(screen.cursor_row, screen.cursor_col)) return;
    const int first = screen.cursor_row * SCREEN_COLS + screen.cursor_col;
    const int last = std::min(first + count, SCREEN_ROWS * SCREEN_COLS);
    std::uint8_t* cell = &screen.memory[static_cast<std::size_t>(first) * 2];
    for (int n = first; n < last; ++n, cell += 2) {
        cell[0] = ch;
        cell[1] = attr;
    }
}

void bios_write_string(std::string_view text, std::uint8_t attr, int /*page*/) {
    TextScreen& screen = text_screen();
    for (const char c : text) {
        if (on_screen(screen.cursor_row, screen.cursor_col)) {
            screen.char_at(screen.cursor_row, screen.cursor_col) = static_cast<std::uint8_t>(c);
            screen.attr_at(screen.cursor_row, screen.cursor_col) = attr;
        }
        if (screen.cursor_col < SCREEN_COLS - 1) ++screen.cursor_col;
    }
}

// A cursor off the screen reads a blank in attribute 0x07.
void bios_read_char_attr(int /*page*/, std::uint8_t& ch, std::uint8_t& attr) {
    const TextScreen& screen = text_screen();
    if (!on_screen(screen.cursor_row, screen.cursor_col)) {
        ch = BLANK;
        attr = 0x07;
        return;
    }
    ch = screen.char_at(screen.cursor_row, screen.cursor_col);
    attr = screen.attr_at(screen.cursor_row, screen.cursor_col);
}

void bios_scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
    Rect rect = clip_to_screen(top, left, bottom, right);
    if (rect.empty()) return;
    TextScreen& screen = text_screen();
    int shift = effective_lines(rect, lines);
    for (int row = rect.top; row + shift <= rect.bottom; ++row) copy_row(screen, rect, row + shift, row);
    for (int row = rect.bottom - shift + 1; row <= rect.bottom; ++row) blank_row(screen, rect, row, attr);
}

void bios_scroll_down(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
    Rect rect = clip_to_screen(top, left, bottom, right);
    if (rect.empty()) return;
    TextScreen& screen = text_screen();
    int shift = effective_lines(rect, lines);
    for (int row = rect.bottom; row - shift >= rect.top; --row) copy_row(screen, rect, row - shift, row);
    for (int row = rect.top; row < rect.top + shift; ++row) blank_row(screen, rect, row, attr);
}

int bios_get_video_mode() { return console().has_colour() ? text_screen().video_mode : 7; }

void bios_set_video_mode(int mode) {
    text_screen_reset();
    text_screen().video_mode = mode;
}

void bios_set_active_page(int page) { text_screen().active_page = page; }

void dos_console_echo(std::uint8_t ch) {
    TextScreen& screen = text_screen();
    switch (ch) {
    case BELL: console_beep(); return;
    case BACKSPACE:
        if (screen.cursor_col > 0) --screen.cursor_col;
        return;
    case CARRIAGE_RETURN: screen.cursor_col = 0; return;
    case LINE_FEED: teletype_line_feed(screen); return;
    default:
        if (on_screen(screen.cursor_row, screen.cursor_col)) screen.char_at(screen.cursor_row, screen.cursor_col) = ch;
        if (screen.cursor_col < SCREEN_COLS - 1) ++screen.cursor_col;
        return;
    }
}

}  // namespace vk::host
