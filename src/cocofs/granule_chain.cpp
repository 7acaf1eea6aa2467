#include "cocofs/granule_chain.h"

#include <algorithm>
#include <bitset>

namespace vk {

ChainWalk walk_granule_chain(const GranuleTable& table, int first_granule, int granules) {
    ChainWalk walk;
    std::bitset<MAX_GRANULE_COUNT> visited;  // a bit each: the walk is made for every entry of every erase
    const int limit = std::clamp(granules, 0, MAX_GRANULE_COUNT);
    int granule = first_granule;
    for (;;) {
        if (granule < 0 || granule >= limit || visited[static_cast<std::size_t>(granule)]) {
            walk.damaged = true;
            walk.last_value = granule;
            return walk;
        }
        visited[static_cast<std::size_t>(granule)] = true;
        walk.chain[walk.granules++] = static_cast<std::uint8_t>(granule);
        const int value = table[granule];
        if (value >= GRANULE_LAST) {
            walk.last_value = value;
            return walk;
        }
        granule = value;
    }
}

bool chain_is_sound(const ChainWalk& walk) {
    return !walk.damaged && walk.last_value >= GRANULE_LAST && walk.last_value <= GRANULE_LAST + GRANULE_SECTORS;
}

long coco_file_size(const ChainWalk& walk, int last_sector_bytes) {
    const long whole_granules = static_cast<long>(walk.granules) * GRANULE_SIZE;
    if (walk.damaged) return whole_granules;
    const long sectors = walk.last_value - GRANULE_LAST;
    const long size = (walk.granules - 1L) * GRANULE_SIZE + (sectors - 1) * COCO_SECTOR_SIZE + last_sector_bytes;
    return std::clamp(size, 0L, whole_granules);
}

}  // namespace vk
