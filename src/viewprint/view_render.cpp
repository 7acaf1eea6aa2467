#include "viewprint/view_render.h"

#include <string_view>

#include "dump/dump_line.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/window.h"
#include "viewprint/view_pacing.h"

namespace vk {

ViewPosition view_position;

namespace {

constexpr std::uint8_t LF = 10;
constexpr std::uint8_t CR = 13;

void render_text(std::string_view text) {
    for (char c : text) view_put_char(static_cast<std::uint8_t>(c));
}

const DumpOutput view_dump_output{":", render_text, view_dump_end_line};

}  // namespace

void view_put_char(std::uint8_t b) {
    if (b == LF) return;
    if (b == CR) {
        view_position.view_col = VIEW_LINE_BREAK;
        return;
    }
    const auto ch = static_cast<std::uint8_t>(dump_char_of(b));
    if (view_position.view_col > VIEW_COLS) {
        view_position.view_col = 1;
        ++view_position.view_row;
        view_position.cursor_there = false;
    }
    if (view_position.view_row > VIEW_ROWS) {
        // The interior: rows 2 to 22, columns 1 to 78, 0-based.
        video_scroll(2, 1, 22, 78, 1, normal_text());
        view_position.view_row = VIEW_ROWS;
    }
    // Within a line the cursor is already where the character goes.
    if (!view_position.cursor_there) window_goto(view_position.view_row, view_position.view_col);
    video_put_char(ch, normal_text(), 1, video_page);
    ++view_position.view_col;
    view_position.cursor_there = true;
    view_pace_char();
}

void view_dump_byte(std::uint8_t b) { dump_add_byte(view_dump_output, b); }

void view_dump_end_line() {
    render_text(dump_missing_groups());
    render_text(" ");
    render_text(dump_chars_text());
    view_put_char(CR);
    dump_chars_reset();
}

void reset_view_state() {
    view_position = {};
    reset_view_pacing();
}

}  // namespace vk
