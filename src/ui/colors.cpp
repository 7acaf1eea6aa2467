#include "ui/colors.h"

namespace vk {

ColorScheme colors;
BoxType normal_box = 0;
BoxType selected_box = 1;

void reset_colors() {
    colors = ColorScheme{};
    normal_box = 0;
    selected_box = 1;
}

}  // namespace vk
