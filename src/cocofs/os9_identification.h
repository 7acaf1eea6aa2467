// Whether a COCO diskette also holds an OS-9 file system. Half Disk BASIC,
// half OS-9 diskettes keep OS-9's identification sector (its logical
// sector 0) in track 0, sector 1 and mark OS-9's half used in the granule
// table with no file to reach it, on purpose: nothing may free those
// granules.
//
// The identification sector begins with the disk descriptor, every field
// big-endian:
//
//   bytes 0-2    total sectors of the OS-9 file system
//   byte  3      sectors per track (track 0)
//   bytes 4-5    bytes of the allocation bitmap, one bit a cluster, in the
//                whole sectors from logical sector 1 on
//   bytes 6-7    sectors per cluster, a power of two
//   bytes 8-10   logical sector of the root directory's descriptor, past
//                the bitmap
//   bytes 17-18  sectors per track
//
// A sector is taken for one when all of these agree with each other and
// with a diskette of at most 255 tracks of 18 sectors on two sides: a
// formatted Disk BASIC sector (all 0xFF), zeros and a file's data do not.
#pragma once

#include "cocofs/coco_sectors.h"
#include "errors/error_state.h"

namespace vk {

bool os9_identification_sector(const SectorBuffer& sector);

// Reads track 0, sector 1 of disk; a diskette failure ends the
// operation as a BIOS error with phrase.
bool coco_disk_holds_os9(Phrase phrase, const CocoDisk& disk = coco_disk());
// The same for a look that must not fail: a sector that cannot be read
// holds no identification.
bool coco_disk_shows_os9(const CocoDisk& disk = coco_disk());

}  // namespace vk
