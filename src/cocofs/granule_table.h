// The granule table: sector 2 of the directory track, one byte per granule
// (68 of them, or as many as a longer table has: disk_granules.h), telling
// which granules are free and how each file's granules are chained.
#pragma once

#include <array>
#include <cstdint>

#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_sectors.h"

namespace vk {

constexpr int GAT_SECTOR = GRANULE_TABLE_SECTOR;

// Table values.
constexpr std::uint8_t GRANULE_FREE = 0xFF;
constexpr std::uint8_t GRANULE_LAST = 0xC0;      // 0xC0 + n: last granule, n sectors (0-9) used
constexpr std::uint8_t GRANULE_RESERVED = 0xFE;  // taken for a file still being written
// Values below the granule count name the next granule of the file.

// Granules 0 to 33 (tracks 0 to 16) all 0x00: the table keeps the half of
// the diskette below the directory track for another system, as a disk
// shared with OS-9 has it ("decb dskini -s"). Nothing frees them.
constexpr int OTHER_SYSTEM_HALF = 34;

// The whole granule table sector: its first bytes are the table; the other
// bytes are not interpreted and are written back as they were read.
using GranuleTable = SectorBuffer;

// The table of a disk (the program's own unless told another) lives in the
// disk record, as disk.granule_table.
void read_granule_table(CocoDisk& disk = coco_disk());
void write_granule_table(CocoDisk& disk = coco_disk());
// Takes the lowest free granule of disk.granule_table (read beforehand), marks it
// reserved and writes the table at once. No free granule: "Output disk is
// full" ends the operation.
int allocate_granule(CocoDisk& disk = coco_disk());
// Reads the table and counts its free granules (0 to the granule count).
int count_free_granules(CocoDisk& disk = coco_disk());

// Whether the table keeps granule for another system (OTHER_SYSTEM_HALF):
// such a granule is never freed, whatever chain reaches it.
bool granule_kept_for_other_system(const GranuleTable& table, int granule);
bool table_keeps_other_system_half(const GranuleTable& table);

}  // namespace vk
