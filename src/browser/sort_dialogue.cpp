// The F2 dialogue of the browser: the sequence menu, then the field menu,
// each sort redrawing page 1.
#include <string>

#include "browser/browser.h"
#include "browser/browser_menus.h"
#include "browser/dir_store.h"
#include "browser/sort.h"
#include "ui/colors.h"
#include "ui/menu.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int BLINK = 0x80;
constexpr int COCO_SORT_FIELDS = 3;  // no date on a COCO diskette
constexpr int MSDOS_SORT_FIELDS = 4;

using Comparison = int (*)(int, int);
constexpr Comparison FIELD_COMPARISONS[4] = {compare_name, compare_extension, compare_size, compare_date};

}  // namespace

void sort_field_menu() {
    const std::string title = std::string("[ Sort Field Selection - ") +
                              (sort_state.direction > 0 ? "Ascending" : "Descending") + " Sequence ]";
    const std::size_t items = dir_store.loaded_side == Side::COCO ? COCO_SORT_FIELDS : MSDOS_SORT_FIELDS;
    int field = 0;
    for (;;) {
        field = menu_run(MenuTable(sort_field_table).first(items), field, title.c_str());
        if (field == MENU_ESCAPE) return;
        clear_menu_rows();
        centre_text(DETAIL_ROW, "* SORTING *", static_cast<std::uint8_t>(hi_text() | BLINK), video_page);
        sort_by(field);
    }
}

void sort_by(int field) {
    if (field < 0 || field >= MSDOS_SORT_FIELDS) return;
    shell_sort(static_cast<int>(dir_store.files_loaded), FIELD_COMPARISONS[field], swap_records);
    draw_page(1);
}

void sort_dialogue() {
    if (dir_store.files_loaded < 2) return;
    message_line_clear();
    draw_work_panel(border_normal(), box_types.normal_box, "");
    int choice = 0;
    for (;;) {
        choice = menu_run(sort_sequence_menu, choice, "[ Sort Sequence Options ]");
        if (choice == MENU_ESCAPE) break;
        sort_state.direction = choice == 0 ? 1 : -1;
        sort_field_menu();
    }
    clear_menu_rows();
    draw_current_entry(menu_selected(), true);
    draw_work_panel(border_selected(), box_types.selected_box, work_title);
}

}  // namespace vk
