// Stand-ins for the COCO file handles until their module lands.
#pragma once

#include <string_view>

namespace vk {

constexpr int COCO_READ_MODE = -1;
int coco_open(std::string_view file_name, int type);
int coco_read_byte(int slot);
void coco_close(int slot);

}  // namespace vk
