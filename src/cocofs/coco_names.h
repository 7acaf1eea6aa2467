// COCO file names: a name of 8 characters and an extension of 3, padded with
// blanks and upper-cased (only a-z change). No character is refused; a longer
// name or extension is cut.
#pragma once

#include <string_view>

namespace vk {

constexpr int COCO_NAME_LENGTH = 8;
constexpr int COCO_EXT_LENGTH = 3;

using CocoName = char[COCO_NAME_LENGTH + 1];      // with a closing NUL
using CocoExtension = char[COCO_EXT_LENGTH + 1];  // with a closing NUL

// The characters of text before the first NUL, "." or "/".
void normalize_coco_name(std::string_view text, CocoName& name);
// The characters after the first "." or "/" of text (up to a NUL); blanks
// when text has no separator.
void normalize_coco_extension(std::string_view text, CocoExtension& ext);

}  // namespace vk
