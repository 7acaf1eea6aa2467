#include "cocofs/disk_granules.h"

#include <iterator>

#include "cocofs/coco_disk.h"
#include "platform/disk/bios_disk.h"

namespace vk {

namespace {

// A value a table of granules granules holds: free, reserved, a last
// granule or a link within the table.
bool table_value(int value, int granules) {
    return value == GRANULE_FREE || value == GRANULE_RESERVED ||
           (value >= GRANULE_LAST && value <= GRANULE_LAST + GRANULE_SECTORS) || value < granules;
}

bool holds_table_of(const GranuleTable& table, int granules) {
    for (int granule = GRANULE_COUNT; granule < granules; ++granule) {
        if (!table_value(table[static_cast<std::size_t>(granule)], granules)) return false;
    }
    return true;
}

}  // namespace

int granule_count_of(const GranuleTable& table, int tracks) {
    // Where the 0x00 bytes after the table begin (the sector's end when the
    // table runs to it, as a tool that fills the sector with 0xFF leaves it).
    // Nothing but 0x00 after granule 67 is a table of 68; a 0x00 at granule
    // 68 alone is a link to granule 0 in a longer one.
    int end = COCO_SECTOR_SIZE;
    while (end > GRANULE_COUNT && table[static_cast<std::size_t>(end - 1)] == 0x00) --end;
    if (end == GRANULE_COUNT) return GRANULE_COUNT;
    // The shortest length that reaches there, or the longest the tracks hold.
    int wanted = GRANULE_COUNT;
    for (const int granules : LONGER_GRANULE_COUNTS) {
        if (tracks_for_granules(granules) > tracks) break;
        wanted = granules;
        if (granules >= end) break;
    }
    for (auto it = std::rbegin(LONGER_GRANULE_COUNTS); it != std::rend(LONGER_GRANULE_COUNTS); ++it) {
        if (*it <= wanted && holds_table_of(table, *it)) return *it;
    }
    return GRANULE_COUNT;
}

host::DiskMedia coco_disk_media(const CocoDisk& disk) {
    host::DiskMedia media;
    if (host::bios_disk_read_media(disk.drive, media) != host::DISK_OK) return {COCO_TRACKS, 1};
    return media;
}

int coco_disk_granules(const GranuleTable& table, const CocoDisk& disk) {
    return granule_count_of(table, coco_disk_media(disk).tracks);
}

ChainWalk walk_coco_chain(const GranuleTable& table, int first_granule, const CocoDisk& disk) {
    return walk_granule_chain(table, first_granule, coco_disk_granules(table, disk));
}

}  // namespace vk
