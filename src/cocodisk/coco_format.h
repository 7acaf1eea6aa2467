// Formatting a COCO diskette: 35 tracks of 18 interleaved 256-byte sectors,
// every byte 0xFF, which reads as an empty granule table and directory.
#pragma once

#include <array>
#include <cstdint>

#include "cocodisk/coco_geometry.h"

namespace vk {

// Sector numbers in their physical order around every track: each sector
// lies five positions after the one before it.
constexpr std::array<std::uint8_t, COCO_SECTORS_PER_TRACK> FORMAT_SECTOR_ORDER = {
    1, 12, 5, 16, 9, 2, 13, 6, 17, 10, 3, 14, 7, 18, 11, 4, 15, 8};

constexpr int ADDRESS_FIELD_BYTES = 4;  // track, head, sector, size code

// The address fields the format call writes, one per sector in physical
// order; the track byte is set before each track.
extern std::array<std::uint8_t, COCO_SECTORS_PER_TRACK * ADDRESS_FIELD_BYTES> sector_address_fields;

// Called before each track is formatted.
using FormatProgress = void (*)(int drive, int track);

// Formats tracks 0 to 34 of drive in ascending order under the COCO table,
// without retry. Returns 0, or the status of the track that failed, which
// ends the run (the tracks before it stay formatted).
int format_coco_tracks(int drive, FormatProgress progress);

// The Format menu's "Yes": formats the diskette in settings.coco_drive with a progress
// line on row 2; a failed track ends the operation. The argument (the menu
// item index) is not used.
void format_coco_diskette(int menu_index);

}  // namespace vk
