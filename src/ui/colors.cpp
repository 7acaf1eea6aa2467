#include "ui/colors.h"

namespace vk {

BoxTypes box_types;

ColorScheme colors;

void reset_colors() {
    colors = ColorScheme{};
    box_types = {};
}

}  // namespace vk
