// What the file view puts in its window: text as ASCII, or dump lines.
#pragma once

#include <cstdint>

namespace vk {

// The view window, 1-based: with its border, 21 rows of 78 columns.
constexpr int VIEW_TOP = 2, VIEW_LEFT = 1, VIEW_BOTTOM = 24, VIEW_RIGHT = 80;
constexpr int VIEW_ROWS = 21, VIEW_COLS = 78;
// view_position.view_col's value while a line break is pending.
constexpr int VIEW_LINE_BREAK = 99;

// The view cursor inside the window, as window_goto counts.
// Where the next character of the view goes.
struct ViewPosition {
    int view_row = 1;  // 1 to 21
    int view_col = 1;  // 1 to 79, or VIEW_LINE_BREAK
    // The screen's cursor stands at the view cursor: the character put last
    // moved it there, so the next one needs no window_goto.
    bool cursor_there = false;
};

extern ViewPosition view_position;

// Renders byte b at the view cursor: LF nothing, CR a pending line break,
// any byte outside 32 to 126 as "."; wraps after column 78 and scrolls the
// window when a character must go below its last row.
void view_put_char(std::uint8_t b);
// Adds b to the dump line in the window.
void view_dump_byte(std::uint8_t b);
// Completes the dump line in the window and blanks its character column.
void view_dump_end_line();

void reset_view_state();

}  // namespace vk
