#include <cstdint>

#include "browser/main_screen.h"
#include "config/picker_loop.h"
#include "config/pickers.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

namespace {

struct ColourItem {
    const char* label;
    std::uint16_t* attr;
};

// The six attributes in the order of the configuration file; item n stands
// on interior row n.
const ColourItem COLOUR_ITEMS[6] = {
    {"Normal text", &colors.normal_text},
    {"Hi-intensity text", &colors.hi_text},
    {"Menu items", &colors.menu_item},
    {"Selected menu item", &colors.menu_selected},
    {"Normal window border", &colors.border_normal},
    {"Selected window border", &colors.border_selected},
};

// Each label is written in the attribute it names.
void write_label(int item) {
    const ColourItem& c = COLOUR_ITEMS[item - 1];
    picker_write(item, 3, c.label, static_cast<std::uint8_t>(*c.attr));
}

void change_colour(int item, int key) {
    std::uint16_t& attr = *COLOUR_ITEMS[item - 1].attr;
    if (key == 'F') {
        attr = next_foreground(attr);
    } else if (key == 'B') {
        attr = next_background(attr);
    } else {
        return;
    }
    write_label(item);
}

}  // namespace

std::uint16_t next_foreground(std::uint16_t attr) {
    if ((attr & 0x0F) == 0x0F) return static_cast<std::uint16_t>(attr & ~0x0F);
    return static_cast<std::uint16_t>(attr + 1);
}

std::uint16_t next_background(std::uint16_t attr) {
    if ((attr >> 4) > 6) return static_cast<std::uint16_t>(attr & 0x0F);
    return static_cast<std::uint16_t>(attr + 16);
}

void colour_picker() {
    if (!picker_window_open(8, 27, 18, 54)) return;
    for (int item = 1; item <= 6; ++item) write_label(item);
    picker_write(8, 1, "<F>oreground  <B>ackground", hi_text());
    write_arrows_line(9, 2);
    const int rows[] = {1, 2, 3, 4, 5, 6};
    picker_key_loop(rows, 6, change_colour);
    picker_window_close();
    draw_main_screen();
}

}  // namespace vk
