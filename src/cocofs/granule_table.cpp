#include "cocofs/granule_table.h"

#include <algorithm>

#include "cocofs/coco_disk.h"
#include "cocofs/disk_granules.h"
#include "errors/error_state.h"

namespace vk {

void read_granule_table(CocoDisk& disk) { read_directory_track(GAT_SECTOR, disk.granule_table, PH_READING_GAT, disk); }

void write_granule_table(CocoDisk& disk) {
    write_directory_track(GAT_SECTOR, disk.granule_table, PH_WRITING_GAT, disk);
}

int allocate_granule(CocoDisk& disk) {
    GranuleTable& table = disk.granule_table;
    const int granules = coco_disk_granules(table, disk);
    for (int granule = 0; granule < granules; ++granule) {
        if (table[granule] == GRANULE_FREE) {
            table[granule] = GRANULE_RESERVED;
            write_granule_table(disk);
            return granule;
        }
    }
    raise_program_error(PH_WRITING, PE_DISK_FULL);
}

int count_free_granules(CocoDisk& disk) {
    read_granule_table(disk);
    const int granules = coco_disk_granules(disk.granule_table, disk);
    int free = 0;
    for (int granule = 0; granule < granules; ++granule) {
        if (disk.granule_table[granule] == GRANULE_FREE) ++free;
    }
    return free;
}

bool table_keeps_other_system_half(const GranuleTable& table) {
    return std::all_of(table.begin(), table.begin() + OTHER_SYSTEM_HALF, [](std::uint8_t b) { return b == 0x00; });
}

bool granule_kept_for_other_system(const GranuleTable& table, int granule) {
    return granule < OTHER_SYSTEM_HALF && table_keeps_other_system_half(table);
}

}  // namespace vk
