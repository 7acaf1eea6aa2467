// The directory browser: a page of up to 48 short lines in three columns,
// the highlighted record's detail line on row 3, and its keys.
#pragma once

#include <string>

#include "browser/dir_store.h"

namespace vk {

// The browser's place in the store and its two lines of the highlighted record.
struct BrowserState {
    unsigned current_index = 1;  // highlighted record, 1-based
    unsigned page_first = 1;
    unsigned page_last = 0;
    std::string short_line;
    std::string detail_line;
};

extern BrowserState browser_state;

constexpr int PAGE_RECORDS = 48;
constexpr int PAGE_ROWS = 16;
constexpr int LISTING_TOP_ROW = 7;
constexpr int DETAIL_ROW = 3;
constexpr int COLUMN_START[3] = {1, 23, 45};

// Returns 27 (ESC) or 13 (Enter, only when picking).
int browse(bool picking);
int browse_coco(bool picking);
int browse_msdos(bool picking);
void draw_page(unsigned first);
void draw_current_entry(unsigned char attr, bool with_detail);
void draw_key_line();
void format_coco_lines(bool with_detail);
void format_msdos_lines(bool with_detail);

// F3: the Directory sub-menu titled "[ Reload Directory ]"; returns 1 when a
// directory was loaded and shown, 0 after ESC.
int reload_directory();
// F5: the wildcard field; returns 13 with the pattern in dir_store.work_record's name
// and ext positions, 0 when nothing was typed (or outside a copy or erase).
int enter_wildcard();

// The Directory sub-menu's operations (index ignored).
void show_coco_listing(int index);
void show_msdos_listing(int index);

void reset_browser_state();

}  // namespace vk
