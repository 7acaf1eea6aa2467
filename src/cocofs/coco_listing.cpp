#include "cocofs/coco_listing.h"

#include <cstddef>
#include <cstring>

#include "cocofs/coco_directory.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"

namespace vk {

namespace {

static_assert(sizeof(CocoRecord) == sizeof(CocoDirEntry));
static_assert(offsetof(CocoRecord, last_sector_bytes) == offsetof(CocoDirEntry, last_sector_bytes));
static_assert(offsetof(CocoRecord, size) == offsetof(CocoDirEntry, reserved));

// The record of entry index of disk.dir.directory_sector: the entry as read,
// its byte count in host order and its size from the chain walk that
// reading the file uses, so that listing and reading agree even on a
// damaged granule table.
CocoRecord record_at(const CocoDisk& disk, int index) {
    CocoRecord record;
    std::memcpy(&record, disk.dir.directory_sector.data() + index * DIR_ENTRY_BYTES, DIR_ENTRY_BYTES);
    swap_word_bytes(&record.last_sector_bytes);
    const ChainWalk walk = walk_coco_chain(disk.granule_table, record.first_granule, disk);
    record.size = static_cast<std::int32_t>(coco_file_size(walk, record.last_sector_bytes));
    return record;
}

}  // namespace

bool list_coco_files(const std::function<bool(const CocoRecord&)>& each, CocoDisk& disk) {
    CocoDirectoryState& coco_dir = disk.dir;
    read_granule_table(disk);
    // The directory track of another system's diskette holds no entries.
    const bool disk_basic = is_disk_basic_diskette(PH_LOADING_DIR, disk);
    bool end = !disk_basic;
    for (int sector = FIRST_DIRECTORY_SECTOR; sector <= LAST_DIRECTORY_SECTOR && !end; ++sector) {
        read_directory_track(sector, coco_dir.directory_sector, PH_LOADING_DIR, disk);
        for (int index = 0; index < ENTRIES_PER_SECTOR && !end; ++index) {
            const std::uint8_t first = coco_dir.directory_sector[index * DIR_ENTRY_BYTES];
            // The first never-used entry ends the directory; so does a
            // caller that wants no more.
            end = first == ENTRY_NEVER_USED || (first != ENTRY_DELETED && !each(record_at(disk, index)));
        }
    }
    return disk_basic;
}

}  // namespace vk
