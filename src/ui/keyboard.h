// Raw keyboard input as DOS delivers it.
#pragma once

#include "platform/terminal/scan_codes.h"

namespace vk {

// One key without echo: 0 to 255, or -1 for Ctrl-Z. Extended keys arrive as
// 0 and then their scan code.
int key_read();

// Keys the program names by the character they deliver.
constexpr int KEY_ENTER = 13, KEY_ESC = 27, KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_SPACE = 32;

}  // namespace vk
