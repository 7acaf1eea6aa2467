// The tool's rule for the COCO name of a file it puts: stricter than the
// full-screen program's cut to 8 + 3, so that no name is changed behind the
// user's back and no two files of a run end up under one name.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// "" when name is a COCO name the tool takes: a name of 1 to 8 characters,
// then optionally "." and an extension of at most 3; no "/", ":", "*", "?",
// control character, 0x00 or 0xFF anywhere; no blank first; no second dot.
// Otherwise what is wrong with it.
std::string coco_name_problem(std::string_view name);
// name with a-z upper-cased, as the directory entry holds it.
std::string upper_coco_name(std::string name);
// The name and extension as the directory entry stores them (8 + 3,
// blank-padded, upper-cased), which two names share when they collide.
std::string coco_entry_name(std::string_view name);

}  // namespace vk
