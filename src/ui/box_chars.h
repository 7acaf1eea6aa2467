// The border characters of each box type (code page 437).
#pragma once

#include <cstdint>

namespace vk {

struct BoxChars {
    std::uint8_t top_left, top_right, bottom_left, bottom_right;
    std::uint8_t top, bottom, left, right;
};

// Box types 0 to 5; nullptr for 6 and above (no border).
const BoxChars* box_chars(int box);

}  // namespace vk
