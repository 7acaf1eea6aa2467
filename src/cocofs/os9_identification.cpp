#include "cocofs/os9_identification.h"

#include "cocodisk/sector_io.h"
#include "cocofs/coco_disk.h"

namespace vk {

namespace {

// The largest diskette an image holds: 255 tracks of 18 sectors, two sides.
constexpr long MOST_SECTORS = 255L * 18 * 2;

long field(const SectorBuffer& sector, int offset, int bytes) {
    long value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | sector[static_cast<std::size_t>(offset + i)];
    return value;
}

long whole_sectors(long bytes) { return (bytes + COCO_SECTOR_SIZE - 1) / COCO_SECTOR_SIZE; }

}  // namespace

bool os9_identification_sector(const SectorBuffer& sector) {
    const long total = field(sector, 0, 3);
    const long track_sectors = field(sector, 3, 1);
    const long map_bytes = field(sector, 4, 2);
    const long cluster = field(sector, 6, 2);
    const long root = field(sector, 8, 3);
    const long sectors_per_track = field(sector, 17, 2);
    if (total < 2 || total > MOST_SECTORS || track_sectors == 0) return false;
    if (sectors_per_track == 0 || sectors_per_track > 0xFF) return false;
    if (cluster == 0 || cluster > 0x100 || (cluster & (cluster - 1)) != 0) return false;
    // The bitmap has a bit for every cluster, in as many sectors as that takes.
    const long clusters = (total + cluster - 1) / cluster;
    if (map_bytes * 8 < clusters || whole_sectors(map_bytes) != whole_sectors((clusters + 7) / 8)) return false;
    return root > whole_sectors(map_bytes) && root < total;
}

bool coco_disk_shows_os9(const CocoDisk& disk) {
    SectorBuffer sector{};
    return coco_read_sector(disk.drive, 0, 0, 1, sector.data(), *disk.parameters) == 0 &&
           os9_identification_sector(sector);
}

bool coco_disk_holds_os9(Phrase phrase, const CocoDisk& disk) {
    SectorBuffer sector{};
    read_coco_sector(0, 1, sector, phrase, disk);
    return os9_identification_sector(sector);
}

}  // namespace vk
