// Running a per-file operation on every record of the store that matches a
// pattern, with one summary line on the message line at the end.
#pragma once

#include <string>

#include "cocofs/coco_wildcard.h"

namespace vk {

using CocoFileOperation = int (*)(const std::string& name);
using MsdosFileOperation = int (*)(const std::string& name, int extra);

// verb names what operation did in the summary ("copied", "erased").
WildcardRun for_each_coco_match(const std::string& pattern_text, CocoFileOperation operation, const char* verb,
                                int removal);
WildcardRun for_each_msdos_match(const std::string& pattern_text, int extra, MsdosFileOperation operation,
                                 const char* verb, int removal);

}  // namespace vk
