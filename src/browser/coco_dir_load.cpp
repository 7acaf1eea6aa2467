// Loading the COCO directory of settings.coco_drive into the store, and the free
// granules of the diskette.
#include <cstdio>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/info_line.h"
#include "cocofs/coco_listing.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

bool load_coco_directory(CocoDisk& disk) {
    StoreLoad load;
    // A store smaller than the directory holds what fits.
    const bool disk_basic = list_coco_files(
        [](const CocoRecord& record) {
            dir_store.work_record.coco = record;
            return store_append();
        },
        disk);
    load.finish(Side::COCO);
    return disk_basic;
}

void show_coco_directory() {
    clear_work_area();
    const bool disk_basic = load_coco_directory();
    char heading[40];
    std::snprintf(heading, sizeof heading, "COCO Directory of %c:", drive_letter(settings.coco_drive));
    show_info_heading(heading);
    browser_state.current_index = 1;
    if (disk_basic) {
        show_coco_free();
    } else {
        // It lists empty, and the message stays while the browser, which
        // has nothing to show, returns at once.
        show_message(error_message(ERROR_PROGRAM, PE_NOT_DISK_BASIC, 0, ""), hi_text());
    }
}

void show_coco_free() {
    char text[40];
    std::snprintf(text, sizeof text, "%d grans free", count_free_granules());
    show_info_right(text);
}

}  // namespace vk
