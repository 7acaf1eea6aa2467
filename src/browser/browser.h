// The directory browser: a page of up to 48 short lines in three columns,
// the highlighted record's detail line on row 3, and its keys.
#pragma once

#include <string>

namespace vk {

extern unsigned current_index;  // highlighted record, 1-based
extern unsigned page_first;
extern unsigned page_last;
extern std::string short_line;
extern std::string detail_line;

constexpr int PAGE_RECORDS = 48;
constexpr int COLUMN_START[3] = {1, 23, 45};

// Returns 27 (ESC) or 13 (Enter, only when picking).
int browse(int picking);
int browse_coco(int picking);
int browse_msdos(int picking);
void draw_page(unsigned first);
void draw_current_entry(unsigned char attr, int with_detail);
void draw_key_line();
void format_coco_lines(int with_detail);
void format_msdos_lines(int with_detail);

// The Directory sub-menu's operations (index ignored).
void show_coco_listing(int index);
void show_msdos_listing(int index);

void reset_browser_state();

}  // namespace vk
