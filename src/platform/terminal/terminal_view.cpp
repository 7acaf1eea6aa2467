#define NCURSES_NOMACROS 1
#include "platform/terminal/terminal_view.h"

#include <curses.h>

#include <algorithm>

namespace vk::host {

namespace {

// The ncurses attributes and pair of a cell style.
attr_t curses_attributes(const CellStyle& style) {
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.underline) attrs |= A_UNDERLINE;
    return attrs;
}

cchar_t curses_cell(const TerminalGlyph& glyph, std::uint8_t attr, bool mono, const ColourSupport& support) {
    CellStyle style = cell_style(attr, mono, support);
    bool line_drawing = glyph.line_drawing && !style.hidden;
    wchar_t text[2] = {style.hidden ? L' ' : glyph.ch, L'\0'};
    attr_t attrs = curses_attributes(style) | (line_drawing ? A_ALTCHARSET : A_NORMAL);
    cchar_t cell{};
    setcchar(&cell, text, attrs, static_cast<short>(style.pair), nullptr);
    return cell;
}

}  // namespace

ColourSupport start_terminal_colours(bool no_color) {
    bool has = has_colors();
    if (has && !no_color) start_color();
    ColourSupport support = colour_support(has, COLORS, COLOR_PAIRS, no_color);
    if (!support.colour) return support;
    // Pair 0, the one ncurses falls back to, is light grey on black.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    int per_background = support.bright ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < per_background; ++fg)
            if (int pair = colour_pair(fg, bg, support.bright); pair != 0)
                init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    return support;
}

void TerminalView::draw(const TextScreen& screen) {
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    bool mono = !support_.colour || screen.video_mode == 7;
    if (rows != rows_ || cols != cols_ || mono != mono_) valid_ = false;
    if (!valid_) {
        // Blank what lies outside the 80 x 25 screen and repaint everything.
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    rows_ = rows;
    cols_ = cols;
    mono_ = mono;
    int shown_rows = std::min(rows, SCREEN_ROWS);
    int shown_cols = std::min(cols, SCREEN_COLS);
    for (int row = 0; row < shown_rows; ++row) {
        int col = 0;
        while (col < shown_cols) {
            if (same_as_shown(screen, row, col)) {
                ++col;
                continue;
            }
            int end = col + 1;
            while (end < shown_cols && !same_as_shown(screen, row, end)) ++end;
            draw_run(screen, row, col, end, mono);
            col = end;
        }
    }
    // Cells beyond a smaller terminal were not drawn: after it grows, a full
    // draw follows anyway, since the size changed.
    valid_ = true;
    place_cursor(screen, shown_rows, shown_cols);
    wnoutrefresh(stdscr);
    doupdate();
}

bool TerminalView::same_as_shown(const TextScreen& screen, int row, int col) const {
    if (!valid_) return false;
    std::size_t at = static_cast<std::size_t>((row * SCREEN_COLS + col) * 2);
    return shown_[at] == screen.memory[at] && shown_[at + 1] == screen.memory[at + 1];
}

// Writes the cells first..end-1 of a row, without moving the cursor.
void TerminalView::draw_run(const TextScreen& screen, int row, int first, int end, bool mono) {
    std::array<cchar_t, SCREEN_COLS> cells{};
    for (int col = first; col < end; ++col) {
        std::size_t at = static_cast<std::size_t>((row * SCREEN_COLS + col) * 2);
        cells[static_cast<std::size_t>(col - first)] =
            curses_cell(glyphs_[screen.memory[at]], screen.memory[at + 1], mono, support_);
        shown_[at] = screen.memory[at];
        shown_[at + 1] = screen.memory[at + 1];
    }
    mvwadd_wchnstr(stdscr, row, first, cells.data(), end - first);
}

// The cursor shows where the model has it, when its shape is visible and it
// lies on the part of the screen the terminal shows.
void TerminalView::place_cursor(const TextScreen& screen, int rows, int cols) {
    bool visible = screen.cursor_visible() && screen.cursor_row >= 0 && screen.cursor_row < rows &&
                   screen.cursor_col >= 0 && screen.cursor_col < cols;
    int visibility = visible ? 1 : 0;
    if (visibility != cursor_visibility_) {
        curs_set(visibility);
        cursor_visibility_ = visibility;
    }
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (visible) wmove(stdscr, screen.cursor_row, screen.cursor_col);
}

}  // namespace vk::host
