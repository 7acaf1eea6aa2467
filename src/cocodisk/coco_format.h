// Formatting a COCO diskette: tracks of 18 interleaved 256-byte sectors,
// every byte 0xFF, which reads as an empty granule table and directory.
// The Disk BASIC file system lies on tracks 0 to 34 of head 0 whatever
// else the diskette holds.
#pragma once

#include <array>
#include <cstdint>

#include "cocodisk/coco_geometry.h"
#include "platform/disk/diskette_types.h"

namespace vk {

// Sector numbers in their physical order around every track: each sector
// lies five positions after the one before it.
constexpr std::array<std::uint8_t, COCO_SECTORS_PER_TRACK> FORMAT_SECTOR_ORDER = {1,  12, 5,  16, 9,  2,  13, 6,  17,
                                                                                  10, 3,  14, 7,  18, 11, 4,  15, 8};

constexpr int ADDRESS_FIELD_BYTES = 4;  // track, head, sector, size code

// The address fields the format call writes, one per sector in physical
// order; the track byte is set before each track.
extern std::array<std::uint8_t, COCO_SECTORS_PER_TRACK * ADDRESS_FIELD_BYTES> sector_address_fields;

// Called before each track is formatted.
using FormatProgress = void (*)(int drive, int track);

// The diskette of a Disk BASIC format: 35 tracks on one side.
constexpr host::DiskMedia COCO_MEDIA{COCO_TRACKS, 1};

// Formats the tracks of drive in ascending order under the COCO table,
// head 0 and then head 1 of each, without retry. Without media: tracks 0
// to 34 of head 0, the image keeping its own geometry (a new one gets 35
// tracks on one side). With media: all its tracks and sides, which the
// image is made to hold first (a new one, or an existing one that holds
// others, in its own format). On a diskette of more than 35 tracks, or
// asked for a longer table, the granule table then ends after granule
// granules - 1 with bytes of 0x00, as Disk BASIC's own format ends it
// after granule 67: the diskette has granules granules, and the further
// tracks are no tool's free granules. Returns 0, or the status of the
// track or the write that failed, which ends the run (the tracks before
// it stay formatted).
int format_coco_tracks(int drive, FormatProgress progress, const host::DiskMedia* media = nullptr,
                       int granules = GRANULE_COUNT);

}  // namespace vk
