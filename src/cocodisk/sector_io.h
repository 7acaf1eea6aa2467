// Single-sector reads and writes of a COCO diskette. Each installs the COCO
// parameter table, tries up to three times with a diskette reset after every
// failed attempt, restores the system's table and returns the BIOS status
// (0 on success). They report nothing themselves: callers raise the failure.
#pragma once

#include <cstdint>

namespace vk {

int coco_read_sector(int drive, int head, int track, int sector, std::uint8_t* buffer);
int coco_write_sector(int drive, int head, int track, int sector, const std::uint8_t* buffer);
int reset_diskette_system(int drive);

}  // namespace vk
