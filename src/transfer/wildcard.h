// Running a per-file operation on every record of the store that matches a
// pattern, with one summary line at the end.
#pragma once

#include <string>

namespace vk {

using CocoFileOperation = int (*)(const std::string& name);
using MsdosFileOperation = int (*)(const std::string& name, int extra);

// What a run did: the records that matched and those the operation did.
struct WildcardRun {
    int selected = 0;
    int done = 0;
};

// 1 when each of the 11 positions of pattern is "?" or equal to field's.
int wildcard_match(const char* field, const char* pattern);
WildcardRun for_each_coco_match(const std::string& pattern_text, CocoFileOperation operation,
                                const char* verb, int removal);
WildcardRun for_each_msdos_match(const std::string& pattern_text, int extra,
                                 MsdosFileOperation operation, const char* verb, int removal);
// The summary line of a run.
std::string wildcard_summary(const WildcardRun& run, const char* verb, const std::string& pattern_text);

}  // namespace vk
