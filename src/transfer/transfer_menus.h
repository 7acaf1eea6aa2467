// The menu table of the COCO file types a copy to COCO asks for.
#pragma once

#include "ui/menu.h"

namespace vk {

extern const MenuItem coco_type_menu[4];

}  // namespace vk
