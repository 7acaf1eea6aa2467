#include "cocodisk/sector_io.h"

#include "cocodisk/coco_geometry.h"
#include "cocodisk/diskette_parameters.h"
#include "platform/bios_disk.h"

namespace vk {

namespace {

// Runs attempt up to SECTOR_ATTEMPTS times under table, with a
// reset after each failure (the last one included).
template <typename Attempt>
int with_attempts(int drive, const host::DisketteParameterTable& table, Attempt attempt) {
    CocoParametersInstalled coco_table(table);
    int status = 0;
    for (int tries = 1; tries <= SECTOR_ATTEMPTS; ++tries) {
        status = attempt() & 0xFF;
        if (status == 0) break;
        reset_diskette_system(drive);
    }
    return status;
}

}  // namespace

int coco_read_sector(int drive, int head, int track, int sector, std::uint8_t* buffer,
                     const host::DisketteParameterTable& table) {
    return with_attempts(drive, table, [&] { return host::bios_disk_read(drive, head, track, sector, buffer); });
}

int coco_write_sector(int drive, int head, int track, int sector, const std::uint8_t* buffer,
                      const host::DisketteParameterTable& table) {
    return with_attempts(drive, table, [&] { return host::bios_disk_write(drive, head, track, sector, buffer); });
}

int reset_diskette_system(int drive) { return host::bios_disk_reset(drive); }

}  // namespace vk
