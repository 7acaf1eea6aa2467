#include "cocofs/granule_table.h"

#include <algorithm>

#include "errors/error_state.h"

namespace vk {

GranuleTable granule_table{};

void read_granule_table() { read_directory_track(GAT_SECTOR, granule_table, PH_READING_GAT); }

void write_granule_table() { write_directory_track(GAT_SECTOR, granule_table, PH_WRITING_GAT); }

int allocate_granule() {
    for (int granule = 0; granule < GRANULE_COUNT; ++granule) {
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
    int free = 0;
    for (int granule = 0; granule < GRANULE_COUNT; ++granule) {
        if (granule_table[granule] == GRANULE_FREE) ++free;
    }
    return free;
}

void close_granule_table_tail() {
    read_granule_table();
    std::fill(granule_table.begin() + GRANULE_COUNT, granule_table.end(), std::uint8_t{0});
    write_granule_table();
}

void reset_granule_table() { granule_table = {}; }

}  // namespace vk
