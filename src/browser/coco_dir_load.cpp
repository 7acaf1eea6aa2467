// Loading the COCO directory of settings.coco_drive into the store, and the free
// granules of the diskette.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/info_line.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

namespace {

static_assert(sizeof(CocoRecord) == sizeof(CocoDirEntry));
static_assert(offsetof(CocoRecord, last_sector_bytes) == offsetof(CocoDirEntry, last_sector_bytes));
static_assert(offsetof(CocoRecord, size) == offsetof(CocoDirEntry, reserved));

// The COCO variant of dir_store.work_record from entry index of disk.dir.directory_sector: the
// entry as read, its byte count in host order and its size from the chain
// walk that reading the file uses, so that listing and reading agree even on
// a damaged granule table.
void fill_coco_record(const CocoDisk& disk, int index) {
    std::memcpy(dir_store.work_record.bytes, disk.dir.directory_sector.data() + index * DIR_ENTRY_BYTES,
                DIR_ENTRY_BYTES);
    CocoRecord& record = dir_store.work_record.coco;
    swap_word_bytes(&record.last_sector_bytes);
    const ChainWalk walk = walk_coco_chain(disk.granule_table, record.first_granule, disk);
    record.size = static_cast<std::int32_t>(coco_file_size(walk, record.last_sector_bytes));
}

}  // namespace

bool load_coco_directory(CocoDisk& disk) {
    StoreLoad load;
    CocoDirectoryState& coco_dir = disk.dir;
    read_granule_table(disk);
    // The directory track of another system's diskette holds no entries.
    const bool disk_basic = is_disk_basic_diskette(PH_LOADING_DIR, disk);
    bool end = !disk_basic;
    for (int sector = FIRST_DIRECTORY_SECTOR; sector <= LAST_DIRECTORY_SECTOR && !end; ++sector) {
        read_directory_track(sector, coco_dir.directory_sector, PH_LOADING_DIR, disk);
        for (int index = 0; index < ENTRIES_PER_SECTOR && !end; ++index) {
            const std::uint8_t first = coco_dir.directory_sector[index * DIR_ENTRY_BYTES];
            if (first == ENTRY_NEVER_USED) {
                end = true;
            } else if (first != ENTRY_DELETED) {
                fill_coco_record(disk, index);
                // A store smaller than the directory holds what fits.
                if (!store_append()) end = true;
            }
        }
    }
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
