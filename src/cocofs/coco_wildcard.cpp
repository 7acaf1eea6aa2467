#include "cocofs/coco_wildcard.h"

#include <cstdio>
#include <cstring>

namespace vk {

namespace {

// From the first "*" on, every position of the field becomes "?".
void expand_star(char* field, int length) {
    char* star = static_cast<char*>(std::memchr(field, '*', static_cast<std::size_t>(length)));
    if (star != nullptr) std::memset(star, '?', static_cast<std::size_t>(field + length - star));
}

}  // namespace

void make_wildcard_pattern(std::string_view text, CocoName& name, CocoExtension& ext) {
    normalize_coco_name(text, name);
    normalize_coco_extension(text, ext);
    expand_star(name, COCO_NAME_LENGTH);
    expand_star(ext, COCO_EXT_LENGTH);
}

void wildcard_fields(const char* text, WildcardFields& fields) {
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(text, name);
    normalize_coco_extension(text, ext);
    std::memcpy(fields, name, COCO_NAME_LENGTH);
    std::memcpy(fields + COCO_NAME_LENGTH, ext, COCO_EXT_LENGTH);
    fields[WILDCARD_FIELD_CHARS] = '\0';
}

void wildcard_fields(const CocoRecord& record, WildcardFields& fields) {
    std::memcpy(fields, record.name, COCO_NAME_LENGTH);
    std::memcpy(fields + COCO_NAME_LENGTH, record.ext, COCO_EXT_LENGTH);
    fields[WILDCARD_FIELD_CHARS] = '\0';
}

int wildcard_match(const char* field, const char* pattern) {
    for (int i = 0; i < WILDCARD_FIELD_CHARS; ++i) {
        if (pattern[i] != '?' && pattern[i] != field[i]) return 0;
    }
    return 1;
}

std::string wildcard_summary(const WildcardRun& run, const char* verb, const std::string& pattern_text) {
    char text[120];
    std::snprintf(text, sizeof text, "%d file(s) selected by wildcard, %d file(s) %s (%s)", run.selected, run.done,
                  verb, pattern_text.c_str());
    return text;
}

}  // namespace vk
