// The browser's page of short lines, its highlighted record with the detail
// line, and the key line.
#include "browser/browser.h"
#include "browser/dir_store.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

namespace {

// Formats dir_store.work_record's lines by the side the store holds.
void format_lines(bool with_detail) {
    if (dir_store.loaded_side == Side::COCO) {
        format_coco_lines(with_detail);
    } else {
        format_msdos_lines(with_detail);
    }
}

// Screen place of the record at offset k from the page's first record.
void go_to_offset(unsigned k) {
    video_set_cursor(LISTING_TOP_ROW + static_cast<int>(k % PAGE_ROWS), COLUMN_START[k / PAGE_ROWS], video_page);
}

}  // namespace

void draw_page(unsigned first) {
    clear_work_area();
    if (dir_store.files_loaded == 0) return;
    browser_state.page_first = first;
    unsigned i = first - 1;
    for (unsigned k = 0; k < PAGE_RECORDS && i < dir_store.files_loaded; ++k) {
        ++i;
        store_read(i);
        format_lines(false);
        go_to_offset(k);
        video_put_string(browser_state.short_line, normal_text(), video_page);
    }
    browser_state.page_last = i;
    if (browser_state.current_index < browser_state.page_first || browser_state.current_index > browser_state.page_last)
        browser_state.current_index = browser_state.page_first;
}

void draw_current_entry(unsigned char attr, bool with_detail) {
    if (dir_store.files_loaded == 0) return;
    store_read(browser_state.current_index);
    format_lines(with_detail);
    go_to_offset(browser_state.current_index - browser_state.page_first);
    video_put_string(browser_state.short_line, attr, video_page);
    if (!with_detail) return;
    video_scroll(DETAIL_ROW, 1, DETAIL_ROW, 78, 0, 0x07);
    centre_text(DETAIL_ROW, browser_state.detail_line, hi_text(), video_page);
}

void draw_key_line() {
    // A list the store cut short says so first; the keys follow at the next key.
    if (dir_store.list_cut_untold) {
        dir_store.list_cut_untold = false;
        show_message(notice_text(NOTICE_FIRST_FILES, static_cast<long>(store_capacity())), hi_text());
        return;
    }
    std::string text = "ESC=Exit";
    if (dir_store.files_loaded > 1) text += "  F2=Sort";
    text += "  F3=Reload  F4=Chg Dir";
    if (recovery_state.selection_mode) text += "  F5=Wildcard";
    if (browser_state.page_first > 1) text += "  F7=Page Up";
    if (browser_state.page_last < dir_store.files_loaded) text += "  F8=Page Dn";
    show_message(text, normal_text());
}

}  // namespace vk
