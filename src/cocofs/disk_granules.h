// How many granules a COCO diskette has: the one place that decides it,
// from the diskette's granule table and the tracks its image holds.
//
// Disk BASIC's own format leaves the table bytes after granule 67 as 0x00,
// and a diskette so formatted has 68 granules whatever its tracks. Longer
// tables, as other tools and other Disk BASICs write them for 40 and 80
// tracks, keep free marks (0xFF) or links in those bytes: 78 granules on 40
// tracks, 156 or 158 on 80 (tools differ; the 0x00 bytes after the table
// tell them apart). Granule g lies on track granule_track(g) as on 35
// tracks. Such a table is used with all its granules, for listing,
// reading, free space and new files; one whose bytes past 67 are not all
// free marks or values of a table that long keeps 68.
#pragma once

#include "cocofs/granule_chain.h"
#include "platform/bios_disk.h"

namespace vk {

// The table lengths a diskette may have besides GRANULE_COUNT, shortest first.
constexpr int LONGER_GRANULE_COUNTS[] = {78, 156, MAX_GRANULE_COUNT};

// Tracks a diskette needs to hold granules 0 to granules - 1.
constexpr int tracks_for_granules(int granules) { return granule_track(granules - 1) + 1; }

// The granules of a diskette with this table sector and these tracks.
int granule_count_of(const GranuleTable& table, int tracks);

// The tracks and sides the image of disk holds (35 tracks on one side when
// it cannot tell; asking is no diskette call).
host::DiskMedia coco_disk_media(const CocoDisk& disk = coco_disk());
// The granules of disk, whose table is table: a disk's granule count is its
// table's and its image's, worked out where it is needed.
int coco_disk_granules(const GranuleTable& table, const CocoDisk& disk = coco_disk());

// walk_granule_chain over the granules disk has.
ChainWalk walk_coco_chain(const GranuleTable& table, int first_granule, const CocoDisk& disk = coco_disk());

}  // namespace vk
