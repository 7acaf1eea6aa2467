#include "cocofs/disk_basic_check.h"

#include <algorithm>
#include <array>

#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"

namespace vk {

namespace {

// More values that Disk BASIC never writes than a damaged table holds.
constexpr int MAX_STRAY_VALUES = GRANULE_COUNT / 4;

bool all_bytes_are(const SectorBuffer& sector, std::uint8_t value, int count) {
    return std::all_of(sector.begin(), sector.begin() + count, [value](std::uint8_t b) { return b == value; });
}

}  // namespace

bool disk_basic_granule_table(const SectorBuffer& gat) {
    std::array<bool, EXTENDED_GRANULE_COUNT> linked{};
    int stray = 0;
    for (int granule = 0; granule < GRANULE_COUNT; ++granule) {
        const int value = gat[granule];
        if (value < EXTENDED_GRANULE_COUNT) {
            if (linked[value]) ++stray;
            linked[value] = true;
        } else if (value < GRANULE_LAST || (value > GRANULE_LAST + GRANULE_SECTORS && value != GRANULE_RESERVED &&
                                            value != GRANULE_FREE)) {
            ++stray;
        }
    }
    return stray <= MAX_STRAY_VALUES;
}

bool disk_basic_entry(const CocoDirEntry& entry) {
    return entry.file_type <= COCO_ASCII_TEXT &&
           (entry.ascii_flag == ASCII_FLAG_BINARY || entry.ascii_flag == ASCII_FLAG_TEXT);
}

bool is_disk_basic_diskette(Phrase directory_phrase) {
    SectorBuffer sector{};
    read_directory_track(GAT_SECTOR, sector, PH_READING_GAT);
    if (!disk_basic_granule_table(sector)) return false;
    const bool all_free = all_bytes_are(sector, GRANULE_FREE, GRANULE_COUNT);
    bool entry_used = false;
    bool entries_sound = true;
    for_each_used_entry(directory_phrase, [&](int, int, const CocoDirEntry& entry) {
        entry_used = true;
        if (static_cast<std::uint8_t>(entry.name[0]) != ENTRY_DELETED && !disk_basic_entry(entry)) entries_sound = false;
    });
    if (!entries_sound) return false;
    if (entry_used || !all_free) return true;
    read_coco_sector(0, 1, sector, PH_READING);
    return all_bytes_are(sector, 0xFF, COCO_SECTOR_SIZE);
}

void refuse_foreign_diskette(Phrase phrase) {
    if (!is_disk_basic_diskette()) raise_program_error(phrase, PE_NOT_DISK_BASIC);
}

}  // namespace vk
