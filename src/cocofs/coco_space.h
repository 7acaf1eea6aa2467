// The COCO space a file may take.
#pragma once

#include <string_view>

#include "cocofs/coco_sectors.h"

namespace vk {

// Free COCO bytes for a file called name: the free granules and those of
// the file of that name that writing it replaces.
long coco_space_for(std::string_view name, CocoDisk& disk = coco_disk());

}  // namespace vk
