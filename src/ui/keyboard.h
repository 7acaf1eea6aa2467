// Raw keyboard input as DOS delivers it.
#pragma once

namespace vk {

// One key without echo: 0 to 255, or -1 for Ctrl-Z. Extended keys arrive as
// 0 and then their scan code.
int key_read();

// Scan codes of the extended keys the program uses.
constexpr int SCAN_SHIFT_TAB = 0x0F;
constexpr int SCAN_F1 = 0x3B, SCAN_F2 = 0x3C, SCAN_F3 = 0x3D, SCAN_F4 = 0x3E, SCAN_F5 = 0x3F;
constexpr int SCAN_F7 = 0x41, SCAN_F8 = 0x42, SCAN_F10 = 0x44;
constexpr int SCAN_HOME = 0x47, SCAN_UP = 0x48, SCAN_PGUP = 0x49, SCAN_LEFT = 0x4B;
constexpr int SCAN_RIGHT = 0x4D, SCAN_END = 0x4F, SCAN_DOWN = 0x50, SCAN_PGDN = 0x51;
constexpr int SCAN_INSERT = 0x52, SCAN_DELETE = 0x53;

constexpr int KEY_ENTER = 13, KEY_ESC = 27, KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_SPACE = 32;

}  // namespace vk
