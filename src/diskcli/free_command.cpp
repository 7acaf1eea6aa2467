#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_table.h"
#include "diskcli/disk_command.h"

namespace vk {

int free_command(const CommandArgs&) {
    const int free = count_free_granules();
    *disk_out << free << " of " << coco_disk_granules(coco_disk().granule_table) << " granules free, "
              << static_cast<long>(free) * GRANULE_SIZE << " bytes\n";
    return DISK_OK_STATUS;
}

}  // namespace vk
