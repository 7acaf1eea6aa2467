#include <cstdint>
#include <optional>

#include "dump/dump_line.h"
#include "errors/error_state.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/window.h"
#include "ui/zones.h"
#include "viewprint/menu_loops.h"
#include "viewprint/output_mode.h"
#include "viewprint/poll_key.h"
#include "viewprint/source_file.h"
#include "viewprint/view.h"
#include "viewprint/view_pacing.h"
#include "viewprint/view_render.h"

namespace vk {

namespace {

// Shows the file's bytes until its end or ESC; SPACE or any other ordinary
// key pauses until the next key, whatever it is.
void show_bytes(SourceFile& file, int mode) {
    view_pacing_start();
    for (;;) {
        const int b = source_read_byte(file);
        if (b < 0) break;
        const int key = poll_key();
        if (key == KEY_ESC) break;
        if (key > 0) {
            wait_key();
            view_pacing_restart();
        }
        if (mode == DUMP_MODE) {
            view_dump_byte(static_cast<std::uint8_t>(b));
        } else {
            view_put_char(static_cast<std::uint8_t>(b));
        }
    }
    if (mode == DUMP_MODE && dump_line.dump_count > 0) view_dump_end_line();
}

}  // namespace

void view_one_file(Side side, int mode) {
    work_title = side == Side::COCO ? "[ View COCO File ]" : "[ View MSDOS File ]";
    const std::optional<std::string> name = pick_side_file(side);
    if (!name) return;
    view_file(side, mode, *name);
}

void view_file(Side side, int mode, const std::string& name) {
    SourceFile file;
    source_open(file, side, name);
    view_position.view_row = 1;
    view_position.view_col = 1;
    view_position.cursor_there = false;
    const bool opened =
        window_open(VIEW_TOP, VIEW_LEFT, VIEW_BOTTOM, VIEW_RIGHT, border_selected(), box_types.selected_box);
    if (opened) ++recovery_state.open_window_count;
    window_goto(1, 1);
    show_message("Viewing file " + name + " - ESC = Abort, SPACE = Pause", normal_text());

    show_bytes(file, mode);

    show_message("End of view for file " + name + " - SPACE to exit", normal_text());
    wait_key();
    if (opened) {
        window_close();
        --recovery_state.open_window_count;
    }
    source_close(file);
    message_line_clear();
}

}  // namespace vk
