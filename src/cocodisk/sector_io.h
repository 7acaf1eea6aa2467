// Single-sector reads and writes of a COCO diskette. Each installs a COCO
// parameter table (the program's COCO copy unless told another), tries up to three times with a diskette reset after
// every failed attempt, restores the system's table and returns the BIOS status (0 on success). They report nothing
// themselves: callers raise the failure.
#pragma once

#include <cstdint>

#include "cocodisk/diskette_parameters.h"

namespace vk {

int coco_read_sector(int drive, int head, int track, int sector, std::uint8_t* buffer,
                     const host::DisketteParameterTable& table = diskette_parameters.coco_table);
int coco_write_sector(int drive, int head, int track, int sector, const std::uint8_t* buffer,
                      const host::DisketteParameterTable& table = diskette_parameters.coco_table);
int reset_diskette_system(int drive);

}  // namespace vk
