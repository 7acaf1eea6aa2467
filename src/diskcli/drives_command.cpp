#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "cocofs/coco_listing.h"
#include "cocofs/coco_sectors.h"
#include "cocofs/granule_table.h"
#include "diskcli/disk_command.h"
#include "platform/disk/drives.h"
#include "settings/globals.h"

namespace vk {

namespace {

// HDB-DOS keeps a disk's name in this sector of the directory track.
constexpr int DISK_NAME_SECTOR = 17;
constexpr std::size_t DISK_NAME_MAX = 32;

// The name in the disk name sector: its printable characters up to the
// first 0x00 or 0xFF ("" on a disk that has none, its sector all 0xFF).
std::string disk_name(const SectorBuffer& sector) {
    std::string name;
    for (std::size_t i = 0; i < DISK_NAME_MAX && sector[i] != 0x00 && sector[i] != 0xFF; ++i) {
        if (sector[i] < 0x20 || sector[i] > 0x7E) return "";
        name += static_cast<char>(sector[i]);
    }
    return name;
}

}  // namespace

// Every drive the image holds whole, from the one IMAGE names (drive 0 of a
// plain path) on; the first is tried even when the image lacks it, so that
// a missing image is said as every command says it. The plain path of an
// image that is no HDB-DOS image is one diskette, drive 0, in its own format.
int drives_command(const CommandArgs&) {
    const host::DriveMount image = host::drive_mount(IMAGE_DRIVE);
    const int first = std::max(image.hdb_drive, 0);
    struct stat info {};
    const bool sized = ::stat(image.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const bool one_diskette = image.hdb_drive < 0 && !host::drive_image_window(IMAGE_DRIVE).is_drive();
    const int held = !sized || one_diskette
                         ? 0
                         : host::hdb_drives_held(static_cast<std::uintmax_t>(info.st_size), image.offset_sectors);
    char line[80];
    for (int drive = first; drive < std::max(held, first + 1); ++drive) {
        if (!one_diskette) host::mount_image(IMAGE_DRIVE, host::ImageName{image.path, drive, image.offset_sectors});
        unsigned files = 0;
        if (!list_coco_files([&files](const CocoRecord&) {
                ++files;
                return true;
            }))
            continue;
        const int free = count_free_granules();
        SectorBuffer sector{};
        read_directory_track(DISK_NAME_SECTOR, sector, PH_LOADING_DIR);
        std::snprintf(line, sizeof line, "%3d %3u files %3d grans free", drive, files, free);
        std::string text = line;
        if (const std::string name = disk_name(sector); !name.empty()) text += "  " + name;
        *disk_out << text << '\n';
    }
    return DISK_OK_STATUS;
}

}  // namespace vk
