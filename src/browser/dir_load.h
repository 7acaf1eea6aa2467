// Loading the directory of either side into the store, the free space of
// both sides, and the information line that names the loaded directory.
#pragma once

#include "cocofs/coco_sectors.h"

namespace vk {

// Fills the store with the COCO directory of disk; false, with the store empty,
// when the diskette is not a Disk BASIC diskette.
bool load_coco_directory(CocoDisk& disk = coco_disk());
void load_msdos_directory();
// Makes settings.msdos_drive the DOS default drive and reads settings.current_dir.
void read_current_dir();
// Free bytes of the MS-DOS drive (sets phrase to PH_NONE).
long msdos_free_bytes();
void show_coco_directory();
void show_msdos_directory();
void show_coco_free();
void show_msdos_free();

}  // namespace vk
