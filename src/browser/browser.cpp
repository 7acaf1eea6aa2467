// The browser's loop: moving the highlight, paging, and the function keys
// that sort, reload, change the directory and take a wildcard pattern.
#include "browser/browser.h"

#include "browser/browser_menus.h"
#include "browser/change_directory.h"
#include "browser/dir_load.h"
#include "browser/sort.h"
#include "errors/error_state.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/zones.h"

namespace vk {

BrowserState browser_state;

namespace {

// What one key of the browser did.
enum class KeyResult { Continue, Reloaded, Picked };

// The new highlighted record for a move key; browser_state.current_index when the move
// does nothing.
unsigned move_target(int scan) {
    const unsigned at = browser_state.current_index;
    switch (scan) {
    case SCAN_UP: return at <= browser_state.page_first ? browser_state.page_last : at - 1;
    case SCAN_DOWN: return at >= browser_state.page_last ? browser_state.page_first : at + 1;
    case SCAN_LEFT: return at >= browser_state.page_first + PAGE_ROWS ? at - PAGE_ROWS : at;
    case SCAN_RIGHT: return at + PAGE_ROWS <= browser_state.page_last ? at + PAGE_ROWS : at;
    case SCAN_HOME: return browser_state.page_first;
    case SCAN_END: return browser_state.page_last;
    default: return at;
    }
}

void move_highlight(unsigned target) {
    if (target == browser_state.current_index) return;
    draw_current_entry(normal_text(), false);
    browser_state.current_index = target;
    draw_current_entry(menu_selected(), true);
}

void page_up() {
    if (browser_state.page_first <= 1) return;
    draw_page(browser_state.page_first > PAGE_RECORDS ? browser_state.page_first - PAGE_RECORDS : 1);
    draw_current_entry(menu_selected(), true);
}

void page_down() {
    if (browser_state.page_last >= dir_store.files_loaded) return;
    draw_page(browser_state.page_last + 1);
    draw_current_entry(menu_selected(), true);
}

KeyResult extended_key(int scan) {
    switch (scan) {
    case SCAN_UP:
    case SCAN_DOWN:
    case SCAN_LEFT:
    case SCAN_RIGHT:
    case SCAN_HOME:
    case SCAN_END: move_highlight(move_target(scan)); break;
    case SCAN_PGUP:
    case SCAN_F7: page_up(); break;
    case SCAN_PGDN:
    case SCAN_F8: page_down(); break;
    case SCAN_F2: sort_dialogue(); break;
    case SCAN_F3:
        if (reload_directory() != 0) return KeyResult::Reloaded;
        break;
    case SCAN_F4:
        if (change_directory(0) != 0) return KeyResult::Reloaded;
        break;
    case SCAN_F5:
        if (enter_wildcard() == KEY_ENTER) {
            recovery_state.wildcard_selected = true;
            return KeyResult::Picked;
        }
        break;
    default: break;
    }
    return KeyResult::Continue;
}

// Shows the browser on page 1 of the store.
void draw_browser() {
    clear_menu_rows();
    draw_work_panel(border_selected(), box_types.selected_box, work_title);
    draw_page(1);
    draw_key_line();
    draw_current_entry(menu_selected(), true);
}

// Reads keys until one ends the browser (ESC, or Enter when picking) or a
// reload asks for the screen to be rebuilt; returns that key, or 0 for a reload.
int browse_keys(bool picking) {
    for (;;) {
        const int key = key_read();
        if (key == KEY_ESC) return KEY_ESC;
        if (key == KEY_ENTER && picking) return KEY_ENTER;
        if (key == 0) {
            const KeyResult result = extended_key(key_read());
            if (result == KeyResult::Reloaded) return 0;
            if (result == KeyResult::Picked) return KEY_ENTER;
            draw_key_line();
        }
    }
}

}  // namespace

int browse(bool picking) {
    recovery_state.wildcard_selected = false;
    int key = 0;
    while (key == 0) {
        if (dir_store.files_loaded == 0) {
            clear_work_area();
            return KEY_ESC;
        }
        draw_browser();
        key = browse_keys(picking);
    }
    if (!recovery_state.wildcard_selected) {
        draw_current_entry(normal_text(), false);
        draw_work_panel(border_normal(), box_types.normal_box, "");
    }
    message_line_clear();
    return key;
}

int browse_coco(bool picking) {
    show_coco_directory();
    return browse(picking);
}

int browse_msdos(bool picking) {
    show_msdos_directory();
    return browse(picking);
}

void show_coco_listing(int) { browse_coco(false); }
void show_msdos_listing(int) { browse_msdos(false); }

int reload_directory() {
    draw_current_entry(normal_text(), false);
    draw_work_panel(border_normal(), box_types.normal_box, "");
    const int choice = menu_run(directory_side_menu, 0, "[ Reload Directory ]");
    if (choice == MENU_ESCAPE) {
        clear_menu_rows();
        draw_work_panel(border_selected(), box_types.selected_box, work_title);
        draw_key_line();
        draw_current_entry(menu_selected(), true);
        return 0;
    }
    if (choice == 0) {
        show_coco_directory();
    } else {
        show_msdos_directory();
    }
    return 1;
}

void reset_browser_state() {
    browser_state = {};
    sort_state = {};
}

}  // namespace vk
