// One mounted Disk BASIC disk: everything that belongs to it lives here, so
// that two disks can be open at once (a copy from one image to another) and
// a COCO file never reads through a drive other than its own disk's.
//
// The full-screen program, and each command of the command-line tool, has
// one disk of its own: coco_disk(), the disk of settings.coco_drive. Its
// members keep the names the rest of the program knows them by
// (coco_disk().granule_table, coco_disk().dir.entry_scratch).
#pragma once

#include <memory>

#include "cocofs/coco_directory.h"
#include "cocofs/granule_table.h"
#include "platform/bios_disk.h"

namespace vk {

struct CocoDisk : std::enable_shared_from_this<CocoDisk> {
    // The drive its image is mounted on; set when it is mounted, never changed.
    int drive = 0;
    // The parameter table in force while its sectors are read and written.
    const host::DisketteParameterTable* parameters = nullptr;
    // Its granule table as last read or written.
    GranuleTable granule_table{};
    // Its directory sector at hand, the entry scratch and the found slot.
    CocoDirectoryState dir{};
};

// A disk of the image mounted on drive, its buffers empty. Its files hold it
// for as long as they are open.
std::shared_ptr<CocoDisk> mount_coco_disk(int drive);

// The program's own disk, the one of settings.coco_drive: mounted on the
// first call and again, afresh, once the setting names another drive (files
// open on the old one keep reading their own disk).
CocoDisk& coco_disk();

// Forgets the program's disk and its buffers; the next coco_disk() mounts it
// again (tests, and the program's start).
void reset_coco_disk();

}  // namespace vk
