// The box type, colour and drive pickers of the configuration menu. Each
// changes the program-wide settings at once; the configuration file keeps
// them only when saved.
#pragma once

#include <cstdint>

namespace vk {

void box_picker();
void colour_picker();
void drive_picker();

// The attribute with the next foreground (0 to 15, then 0; the other bits stay).
std::uint16_t next_foreground(std::uint16_t attr);
// The attribute with the next background (0 to 7, then 0); the wrap from 7
// also clears the blink bit.
std::uint16_t next_background(std::uint16_t attr);

}  // namespace vk
