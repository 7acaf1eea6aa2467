// The primary function Shell: runs the command processor named by COMSPEC
// and comes back to the screen as it was.
#pragma once

#include <array>
#include <cstdint>

#include "platform/terminal/text_screen.h"

namespace vk {

// The text screen while the command processor runs.
extern std::array<std::uint8_t, host::SCREEN_BYTES> screen_save;

// The primary item "Shell" (index ignored).
void dos_shell(int index);

}  // namespace vk
