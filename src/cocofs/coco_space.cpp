#include "cocofs/coco_space.h"

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_granules.h"
#include "cocofs/file_damage.h"
#include "cocofs/granule_table.h"

namespace vk {

// The old file's granules count only where deleting it frees them: not
// those another entry shares, nor those the table keeps for another system.
long coco_space_for(std::string_view name, CocoDisk& disk) {
    const CocoDirectoryState& coco_dir = disk.dir;
    const GranuleTable& granule_table = disk.granule_table;
    long granules = count_free_granules(disk);
    if (find_coco_file(name, disk)) {
        const GranuleUse others = granules_of_other_files(coco_dir.found_sector, coco_dir.found_index, disk);
        const ChainWalk walk = walk_coco_chain(granule_table, coco_dir.entry_scratch.first_granule, disk);
        for (int i = 0; i < walk.granules; ++i) {
            const int granule = walk.chain[static_cast<std::size_t>(i)];
            if (others[static_cast<std::size_t>(granule)] == 0 &&
                !granule_kept_for_other_system(granule_table, granule)) {
                ++granules;
            }
        }
    }
    return granules * GRANULE_SIZE;
}

}  // namespace vk
