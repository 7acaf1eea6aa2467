#include "cocofs/coco_space.h"

#include "cocofs/coco_directory.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_table.h"

namespace vk {

long coco_space_for(std::string_view name) {
    long granules = count_free_granules();
    if (find_coco_file(name)) {
        granules += walk_coco_chain(granule_table, coco_dir.entry_scratch.first_granule).granules;
    }
    return granules * GRANULE_SIZE;
}

}  // namespace vk
