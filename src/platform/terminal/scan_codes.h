// The PC keyboard's scan codes of the extended keys: what arrives after the
// 0 of an extended key. The host layer turns terminal sequences into them
// and the program's keys are read as them, so both name them from here.
#pragma once

namespace vk {

constexpr int SCAN_CTRL_AT = 0x03;
constexpr int SCAN_SHIFT_TAB = 0x0F;
constexpr int SCAN_F1 = 0x3B, SCAN_F2 = 0x3C, SCAN_F3 = 0x3D, SCAN_F4 = 0x3E, SCAN_F5 = 0x3F;
constexpr int SCAN_F6 = 0x40, SCAN_F7 = 0x41, SCAN_F8 = 0x42, SCAN_F9 = 0x43, SCAN_F10 = 0x44;
constexpr int SCAN_HOME = 0x47, SCAN_UP = 0x48, SCAN_PGUP = 0x49, SCAN_LEFT = 0x4B;
constexpr int SCAN_RIGHT = 0x4D, SCAN_END = 0x4F, SCAN_DOWN = 0x50, SCAN_PGDN = 0x51;
constexpr int SCAN_INSERT = 0x52, SCAN_DELETE = 0x53;

}  // namespace vk
