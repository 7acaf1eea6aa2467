// The colour scheme and box types in force, and the display page.
#pragma once

#include <cstdint>

namespace vk {

// Each attribute lives in a 16-bit variable whose low byte is the PC text
// attribute (low nibble foreground, high nibble background, bit 7 blink).
struct ColorScheme {
    std::uint16_t normal_text = 0x07;
    std::uint16_t hi_text = 0x07;
    std::uint16_t menu_item = 0x07;
    std::uint16_t menu_selected = 0x70;
    std::uint16_t border_normal = 0x07;
    std::uint16_t border_selected = 0x07;
};

extern ColorScheme colors;
// Shorthands for the attribute bytes, as the screen code uses them.
inline std::uint8_t normal_text() { return static_cast<std::uint8_t>(colors.normal_text); }
inline std::uint8_t hi_text() { return static_cast<std::uint8_t>(colors.hi_text); }
inline std::uint8_t menu_item() { return static_cast<std::uint8_t>(colors.menu_item); }
inline std::uint8_t menu_selected() { return static_cast<std::uint8_t>(colors.menu_selected); }
inline std::uint8_t border_normal() { return static_cast<std::uint8_t>(colors.border_normal); }
inline std::uint8_t border_selected() { return static_cast<std::uint8_t>(colors.border_selected); }

using BoxType = std::uint16_t;
constexpr BoxType BOX_NONE = 255;
// The box types in force.
struct BoxTypes {
    BoxType normal_box = 0;    // inactive panels (0 to 3 from the picker)
    BoxType selected_box = 1;  // active panel and pop-up windows (0 to 4)
};

extern BoxTypes box_types;

constexpr int video_page = 0;

void reset_colors();

}  // namespace vk
