// Running a per-file operation on every record of the store that matches a
// pattern, with one summary line at the end.
#pragma once

#include <string>

namespace vk {

using CocoFileOperation = int (*)(const std::string& name);
using MsdosFileOperation = int (*)(const std::string& name, int extra);

// 1 when each of the 11 positions of pattern is "?" or equal to field's.
int wildcard_match(const char* field, const char* pattern);
void for_each_coco_match(const std::string& pattern_text, CocoFileOperation operation,
                         const char* verb, int removal);
void for_each_msdos_match(const std::string& pattern_text, int extra,
                          MsdosFileOperation operation, const char* verb, int removal);

}  // namespace vk
