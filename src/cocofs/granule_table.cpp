#include "cocofs/granule_table.h"

#include <algorithm>

#include "cocofs/disk_granules.h"
#include "errors/error_state.h"

namespace vk {

GranuleTable granule_table{};

void read_granule_table() { read_directory_track(GAT_SECTOR, granule_table, PH_READING_GAT); }

void write_granule_table() { write_directory_track(GAT_SECTOR, granule_table, PH_WRITING_GAT); }

int allocate_granule() {
    const int granules = coco_disk_granules(granule_table);
    for (int granule = 0; granule < granules; ++granule) {
        if (granule_table[granule] == GRANULE_FREE) {
            granule_table[granule] = GRANULE_RESERVED;
            write_granule_table();
            return granule;
        }
    }
    raise_program_error(PH_WRITING, PE_DISK_FULL);
}

int count_free_granules() {
    read_granule_table();
    const int granules = coco_disk_granules(granule_table);
    int free = 0;
    for (int granule = 0; granule < granules; ++granule) {
        if (granule_table[granule] == GRANULE_FREE) ++free;
    }
    return free;
}

bool table_keeps_other_system_half(const GranuleTable& table) {
    return std::all_of(table.begin(), table.begin() + OTHER_SYSTEM_HALF, [](std::uint8_t b) { return b == 0x00; });
}

bool granule_kept_for_other_system(const GranuleTable& table, int granule) {
    return granule < OTHER_SYSTEM_HALF && table_keeps_other_system_half(table);
}

void reset_granule_table() { granule_table = {}; }

}  // namespace vk
