#include "ui/menu.h"

#include <cstring>

#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int ITEM_ROW = 2;
constexpr int DESCRIPTION_ROW = 3;

int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

void write_name(const MenuItem& item, std::uint8_t attr) {
    video_set_cursor(ITEM_ROW, item.col, video_page);
    video_put_string(item.name, attr, video_page);
}

void write_description(const MenuItem& item) {
    video_scroll(DESCRIPTION_ROW, 2, DESCRIPTION_ROW, 78, 0, 0x07);
    centre_text(DESCRIPTION_ROW, item.description, menu_item(), video_page);
}

}  // namespace

int menu_run(MenuTable table, int initial, const char* title) {
    const int count = static_cast<int>(table.size());
    draw_menu_panel(border_selected(), box_types.selected_box);
    clear_menu_rows();
    cursor_hide();
    centre_text(1, title, border_selected(), video_page);

    char hot_letters[MENU_MAX_ITEMS + 1] = {};
    for (int i = 0; i < count; ++i) {
        write_name(table[i], menu_item());
        hot_letters[i] = static_cast<char>(upper(static_cast<unsigned char>(table[i].name[0])));
    }

    int selection = initial;
    for (;;) {
        if (selection < 0) selection = count - 1;
        if (selection >= count) selection = 0;
        video_scroll(DESCRIPTION_ROW, 2, DESCRIPTION_ROW, 78, 0, 0x07);
        write_name(table[selection], menu_selected());
        centre_text(DESCRIPTION_ROW, table[selection].description, menu_item(), video_page);

        const int key = key_read();
        write_name(table[selection], menu_item());
        message_line_clear();

        const int letter = key > 0 ? upper(key) : -1;
        const char* hit = letter > 0 ? std::strchr(hot_letters, letter) : nullptr;
        if (hit != nullptr && *hit != '\0') {
            selection = static_cast<int>(hit - hot_letters);
            write_description(table[selection]);
            break;
        }
        if (key == KEY_ENTER) break;
        if (key == 0) {
            const int scan = key_read();
            if (scan == SCAN_RIGHT)
                ++selection;
            else if (scan == SCAN_LEFT || scan == SCAN_SHIFT_TAB)
                --selection;
        } else if (key == KEY_ESC) {
            selection = MENU_ESCAPE;
            break;
        } else if (key == KEY_TAB || key == KEY_SPACE) {
            ++selection;
        }
    }
    draw_menu_panel(border_normal(), box_types.normal_box);
    return selection;
}

}  // namespace vk
