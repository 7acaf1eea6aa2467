// The layout of a COCO diskette: 35 tracks of 18 sectors of 256 bytes on one
// side, and the granules (half tracks) that the file system allocates.
#pragma once

namespace vk {

constexpr int COCO_TRACKS = 35;             // tracks 0 to 34, head 0 only
constexpr int COCO_SECTORS_PER_TRACK = 18;  // sectors 1 to 18
constexpr int COCO_SECTOR_SIZE = 256;
constexpr int GRANULE_SECTORS = 9;                                // sectors 1-9 or 10-18 of a track
constexpr int GRANULE_SIZE = GRANULE_SECTORS * COCO_SECTOR_SIZE;  // 2304
constexpr int GRANULE_COUNT = 68;                                 // granules 0 to 67
constexpr int DIRECTORY_TRACK = 17;                               // never part of a granule
constexpr int GRANULE_TABLE_SECTOR = 2;                           // of the directory track
constexpr int SECTOR_ATTEMPTS = 3;

// Granules 0-33 lie on tracks 0-16, granules 34-67 on tracks 18-34.
constexpr int granule_track(int granule) { return granule / 2 + (granule > 33 ? 1 : 0); }

// 1 for an even granule, 10 for an odd one; a granule is the nine
// consecutive sectors from there.
constexpr int granule_first_sector(int granule) { return (granule % 2) * GRANULE_SECTORS + 1; }

}  // namespace vk
