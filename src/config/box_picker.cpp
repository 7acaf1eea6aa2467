#include "browser/main_screen.h"
#include "config/picker_loop.h"
#include "config/pickers.h"
#include "ui/colors.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int NORMAL_ITEM_ROW = 3;
constexpr int SELECTED_ITEM_ROW = 7;
constexpr BoxType LAST_NORMAL_BOX = 3;
constexpr BoxType LAST_SELECTED_BOX = 4;

// The two sample frames, in screen coordinates inside the window's interior;
// each label stands on the middle row of its frame.
void draw_normal_sample() { frame_draw(10, 30, 12, 51, border_normal(), box_types.normal_box); }
void draw_selected_sample() { frame_draw(14, 30, 16, 51, border_selected(), box_types.selected_box); }

BoxType next_box(BoxType box, BoxType last) { return static_cast<BoxType>(box + 1 > last ? 0 : box + 1); }

void change_box(int item, int key) {
    if (key != ' ') return;
    if (item == 1) {
        box_types.normal_box = next_box(box_types.normal_box, LAST_NORMAL_BOX);
        draw_normal_sample();
    } else {
        box_types.selected_box = next_box(box_types.selected_box, LAST_SELECTED_BOX);
        draw_selected_sample();
    }
}

}  // namespace

void box_picker() {
    if (!picker_window_open(8, 27, 20, 54)) return;
    draw_normal_sample();
    draw_selected_sample();
    picker_write(NORMAL_ITEM_ROW, 7, "Normal Box Type", normal_text());
    picker_write(SELECTED_ITEM_ROW, 5, "Selected Box Type", normal_text());
    picker_write(10, 5, "SPACE = Next Type", hi_text());
    write_arrows_line(11, 2);
    const int rows[] = {NORMAL_ITEM_ROW, SELECTED_ITEM_ROW};
    picker_key_loop(rows, 2, change_box);
    picker_window_close();
    draw_main_screen();
}

}  // namespace vk
