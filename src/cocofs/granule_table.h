// The granule table: sector 2 of the directory track, one byte per granule
// for granules 0-67, telling which granules are free and how each file's
// granules are chained.
#pragma once

#include <array>
#include <cstdint>

#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_sectors.h"

namespace vk {

constexpr int GAT_SECTOR = 2;

// Table values.
constexpr std::uint8_t GRANULE_FREE = 0xFF;
constexpr std::uint8_t GRANULE_LAST = 0xC0;      // 0xC0 + n: last granule, n sectors (0-9) used
constexpr std::uint8_t GRANULE_RESERVED = 0xFE;  // taken for a file still being written
// Values 0-67 name the next granule of the file.

// The whole granule table sector: bytes 0-67 are the table; the other bytes
// are not interpreted and are written back as they were read.
using GranuleTable = SectorBuffer;

extern GranuleTable granule_table;

void read_granule_table();
void write_granule_table();
// Takes the lowest free granule of granule_table (read beforehand), marks it
// reserved and writes the table at once. No free granule: "Output disk is
// full" ends the operation.
int allocate_granule();
// Reads the table and counts its free granules (0-68).
int count_free_granules();
// Sets the bytes after the table to 0, as Disk BASIC's own format leaves
// them, and writes the sector: a tool that takes the table of a diskette
// of more than 35 tracks to be longer then finds no free granule past
// granule 67.
void close_granule_table_tail();

void reset_granule_table();

}  // namespace vk
