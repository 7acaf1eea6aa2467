#include "cocofs/disk_basic_check.h"

#include <algorithm>
#include <array>

#include "cocofs/disk_granules.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "cocofs/other_file_systems.h"
#include "errors/error_state.h"

namespace vk {

bool disk_basic_granule_table(const SectorBuffer& gat, int granules) {
    std::array<bool, MAX_GRANULE_COUNT> linked{};
    const int first = table_keeps_other_system_half(gat) ? OTHER_SYSTEM_HALF : 0;
    int stray = 0;
    for (int granule = first; granule < granules; ++granule) {
        const int value = gat[static_cast<std::size_t>(granule)];
        if (value < granules) {
            if (linked[static_cast<std::size_t>(value)]) ++stray;
            linked[static_cast<std::size_t>(value)] = true;
        } else if (value < GRANULE_LAST ||
                   (value > GRANULE_LAST + GRANULE_SECTORS && value != GRANULE_RESERVED && value != GRANULE_FREE)) {
            ++stray;
        }
    }
    return stray <= granules / 4;
}

bool is_disk_basic_diskette(Phrase directory_phrase, const CocoDisk& disk) {
    SectorBuffer gat{};
    read_directory_track(GAT_SECTOR, gat, PH_READING_GAT, disk);
    const int granules = coco_disk_granules(gat, disk);
    if (!disk_basic_granule_table(gat, granules)) return false;
    bool in_use = std::any_of(gat.begin(), gat.begin() + granules, [](std::uint8_t b) { return b != GRANULE_FREE; });
    bool entries_in_table = true;
    for_each_used_entry(
        directory_phrase,
        [&](int, int, const CocoDirEntry& entry) {
            in_use = true;
            if (static_cast<std::uint8_t>(entry.name[0]) != ENTRY_DELETED && entry.first_granule >= granules) {
                entries_in_table = false;
            }
        },
        disk);
    if (in_use && entries_in_table) return true;
    return !other_file_system_on_diskette(disk);
}

void refuse_foreign_diskette(Phrase phrase, const CocoDisk& disk) {
    if (!is_disk_basic_diskette(PH_READING_DIR, disk)) raise_program_error(phrase, PE_NOT_DISK_BASIC);
}

}  // namespace vk
