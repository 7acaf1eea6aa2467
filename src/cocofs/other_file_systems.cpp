#include "cocofs/other_file_systems.h"

#include "cocofs/disk_granules.h"
#include "cocofs/os9_identification.h"

namespace vk {

namespace {

constexpr int OS9_SECTOR = 1;         // track 0
constexpr int FLEX_SIR_SECTOR = 3;    // track 0
constexpr int DRAGON_DOS_TRACK = 20;  // sector 1

long big_endian(const SectorBuffer& sector, int at, int bytes) {
    long value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | sector[static_cast<std::size_t>(at + i)];
    return value;
}

bool sectors_per_track(int value) { return value == COCO_SECTORS_PER_TRACK || value == 2 * COCO_SECTORS_PER_TRACK; }

// A FLEX sector address: none (0, 0), or a track and sector the disk has.
bool flex_address(int track, int sector, int last_track, int last_sector) {
    return (track == 0 && sector == 0) || (track <= last_track && sector >= 1 && sector <= last_sector);
}

}  // namespace

bool os9_identification_fits(const SectorBuffer& sector, int image_sectors) {
    return os9_identification_sector(sector) && big_endian(sector, 0, 3) <= image_sectors;
}

bool flex_information_record(const SectorBuffer& sector, int tracks) {
    const int last_track = sector[38];
    const int last_sector = sector[39];
    if (last_track < COCO_TRACKS - 1 || last_track >= tracks || !sectors_per_track(last_sector)) return false;
    const long free = big_endian(sector, 33, 2);
    return flex_address(sector[29], sector[30], last_track, last_sector) &&
           flex_address(sector[31], sector[32], last_track, last_sector) &&
           free <= static_cast<long>(last_track + 1) * last_sector && sector[35] >= 1 && sector[35] <= 12 &&
           sector[36] >= 1 && sector[36] <= 31;
}

bool dragon_dos_directory(const SectorBuffer& sector, int tracks) {
    const int disk_tracks = sector[252];
    const int per_track = sector[253];
    return disk_tracks >= COCO_TRACKS && disk_tracks <= tracks && sectors_per_track(per_track) &&
           sector[254] == (~disk_tracks & 0xFF) && sector[255] == (~per_track & 0xFF);
}

bool other_file_system_on_diskette(const CocoDisk& disk) {
    const host::DiskMedia media = coco_disk_media(disk);
    SectorBuffer sector{};
    read_coco_sector(0, OS9_SECTOR, sector, PH_READING, disk);
    if (os9_identification_fits(sector, media.tracks * media.sides * COCO_SECTORS_PER_TRACK)) return true;
    read_coco_sector(0, FLEX_SIR_SECTOR, sector, PH_READING, disk);
    if (flex_information_record(sector, media.tracks)) return true;
    read_coco_sector(DRAGON_DOS_TRACK, 1, sector, PH_READING, disk);
    return dragon_dos_directory(sector, media.tracks);
}

}  // namespace vk
