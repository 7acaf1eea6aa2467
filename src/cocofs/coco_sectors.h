// Sector and granule transfers of the COCO file system of a disk (the
// program's own unless told another): its drive, head 0, under its table.
// A failed transfer ends the operation as a BIOS error with the phrase of
// the step that needed it.
#pragma once

#include <array>
#include <cstdint>

#include "cocodisk/coco_geometry.h"
#include "errors/error_state.h"

namespace vk {

using SectorBuffer = std::array<std::uint8_t, COCO_SECTOR_SIZE>;

// A mounted disk (coco_disk.h) and the program's own.
struct CocoDisk;
CocoDisk& coco_disk();

// Any sector of head 0.
void read_coco_sector(int track, int sector, SectorBuffer& buffer, Phrase phrase, const CocoDisk& disk = coco_disk());
// Sector of the directory track (17).
void read_directory_track(int sector, SectorBuffer& buffer, Phrase phrase, const CocoDisk& disk = coco_disk());
void write_directory_track(int sector, const SectorBuffer& buffer, Phrase phrase, const CocoDisk& disk = coco_disk());

// The nine sectors of a granule, first sector first, from or to GRANULE_SIZE
// bytes at data.
void read_granule(int granule, std::uint8_t* data, Phrase phrase, const CocoDisk& disk = coco_disk());
void write_granule(int granule, const std::uint8_t* data, Phrase phrase, const CocoDisk& disk = coco_disk());

}  // namespace vk
