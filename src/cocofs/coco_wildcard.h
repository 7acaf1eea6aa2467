// Wildcard patterns of 8-character names and 3-character extensions: the
// pattern made from typed text, the match of a name against it, and what a
// run over the matching files did.
#pragma once

#include <string>
#include <string_view>

#include "cocofs/coco_names.h"
#include "cocofs/coco_record.h"

namespace vk {

constexpr int WILDCARD_FIELD_CHARS = COCO_NAME_LENGTH + COCO_EXT_LENGTH;

// The name and extension fields of a name or pattern side by side, NUL-ended.
using WildcardFields = char[WILDCARD_FIELD_CHARS + 1];

// Splits typed text into the 8-character name and 3-character extension
// fields of a pattern, upper-cased and blank-padded; in each field the first
// "*" and every position after it become "?".
void make_wildcard_pattern(std::string_view text, CocoName& name, CocoExtension& ext);

// The fields of text ("NAME.EXT", normalised as a COCO name) and of a record.
void wildcard_fields(const char* text, WildcardFields& fields);
void wildcard_fields(const CocoRecord& record, WildcardFields& fields);

// 1 when each of the 11 positions of pattern is "?" or equal to field's.
int wildcard_match(const char* field, const char* pattern);

// What a run did: the records that matched and those the operation did.
struct WildcardRun {
    int selected = 0;
    int done = 0;
};

// The summary line of a run.
std::string wildcard_summary(const WildcardRun& run, const char* verb, const std::string& pattern_text);

}  // namespace vk
