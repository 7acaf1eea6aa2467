// The granules a COCO diskette has, and the chain walk that uses them: 68
// on a 35-track diskette, EXTENDED_GRANULE_COUNT on one with tracks 35 to 39
// as other tools write 40-track diskettes. The extra tracks are only looked
// for when a chain reaches into them, so ordinary diskettes cost no extra
// diskette call.
#pragma once

#include "cocofs/granule_chain.h"

namespace vk {

// Reads the last sector of track 39: EXTENDED_GRANULE_COUNT when it is
// there, GRANULE_COUNT when the diskette has no such sector. Any other
// diskette failure ends the operation as a BIOS error " while reading file".
int coco_disk_granules();

// walk_granule_chain over the granules the diskette of settings.coco_drive has.
ChainWalk walk_coco_chain(const GranuleTable& table, int first_granule);

}  // namespace vk
