// The browser's wildcard field (F5).
#include <cstring>
#include <string>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocofs/coco_wildcard.h"
#include "errors/error_state.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/line_input.h"
#include "ui/video.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int PATTERN_MAX = 13;

void put_at(int row, int col, const char* text, std::uint8_t attr) {
    window_goto(row, col);
    video_put_string(text, attr, video_page);
}

}  // namespace

int enter_wildcard() {
    if (!recovery_state.selection_mode) return 0;
    draw_work_panel(border_normal(), box_types.normal_box, "");
    draw_current_entry(normal_text(), false);
    window_open(9, 16, 15, 41, border_selected(), box_types.selected_box);
    ++recovery_state.open_window_count;
    put_at(1, 1, "Enter wildcard filespec:", normal_text());
    put_at(5, 1, "ESC = Abort", normal_text());
    put_at(3, 3, ">>", normal_text());
    put_at(3, 20, "<<", normal_text());
    put_at(3, 6, std::string(PATTERN_MAX, '_').c_str(), hi_text());
    window_goto(3, 6);
    std::string text;
    const int length = line_input(text, PATTERN_MAX, '_');
    window_close();
    --recovery_state.open_window_count;
    if (length == 0) {
        draw_work_panel(border_selected(), box_types.selected_box, work_title);
        draw_current_entry(menu_selected(), false);
        return 0;
    }
    CocoName name;
    CocoExtension ext;
    make_wildcard_pattern(text, name, ext);
    std::memcpy(dir_store.work_record.coco.name, name, COCO_NAME_LENGTH);
    std::memcpy(dir_store.work_record.coco.ext, ext, COCO_EXT_LENGTH);
    return KEY_ENTER;
}

}  // namespace vk
