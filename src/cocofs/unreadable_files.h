// Files whose sectors the diskette does not give back: a sector with a bad
// CRC, one the image does not hold (a track cut short, an image that ends
// early). Reading such a file fails, so the disk check names it beside the
// faults of the file system itself.
#pragma once

#include <string>
#include <vector>

#include "cocofs/disk_check.h"

namespace vk {

// A line for each of the live files (disk_files of the directory track)
// with a granule sector that cannot be read, as a copy reads it (whole
// granules, with the retries of every read): the first such sector, the
// diskette's message and how many there are.
std::vector<std::string> unreadable_file_problems(const std::vector<DiskFile>& files,
                                                  const CocoDisk& disk = coco_disk());

}  // namespace vk
