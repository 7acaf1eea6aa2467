// The listing of the mounted COCO diskette: its files in directory order,
// each with its size as reading it finds it.
#pragma once

#include <functional>

#include "cocofs/coco_disk.h"
#include "cocofs/coco_record.h"

namespace vk {

// Reads the granule table and the directory of disk and calls
// each(record) for every file in directory order until it returns false; no
// sector after that file's is read. False, with nothing listed, when the
// diskette is not a Disk BASIC diskette.
bool list_coco_files(const std::function<bool(const CocoRecord&)>& each, CocoDisk& disk = coco_disk());

}  // namespace vk
