#include "cocofs/disk_granules.h"

#include "cocodisk/sector_io.h"
#include "cocofs/coco_sectors.h"
#include "errors/error_state.h"
#include "platform/disk/diskette_types.h"
#include "settings/globals.h"

namespace vk {

namespace {

constexpr int LAST_EXTENDED_TRACK = granule_track(EXTENDED_GRANULE_COUNT - 1);  // 39

}  // namespace

int coco_disk_granules() {
    SectorBuffer sector{};
    const int status =
        coco_read_sector(settings.coco_drive, 0, LAST_EXTENDED_TRACK, COCO_SECTORS_PER_TRACK, sector.data());
    if (status == 0) return EXTENDED_GRANULE_COUNT;
    if (status == host::DISK_SECTOR_NOT_FOUND) return GRANULE_COUNT;
    raise_error(ERROR_BIOS, PH_READING, status);
}

ChainWalk walk_coco_chain(const GranuleTable& table, int first_granule) {
    const ChainWalk walk = walk_granule_chain(table, first_granule, EXTENDED_GRANULE_COUNT);
    if (!chain_uses_extended_granules(walk) || coco_disk_granules() == EXTENDED_GRANULE_COUNT) return walk;
    return walk_granule_chain(table, first_granule, GRANULE_COUNT);
}

}  // namespace vk
