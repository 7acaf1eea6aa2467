// The browser's wildcard field (F5) and the pattern made from its text.
#pragma once

#include <string_view>

#include "cocofs/coco_names.h"

namespace vk {

// Splits typed text into the 8-character name and 3-character extension
// fields of a pattern, upper-cased and blank-padded; in each field the first
// "*" and every position after it become "?".
void make_wildcard_pattern(std::string_view text, CocoName& name, CocoExtension& ext);

}  // namespace vk
