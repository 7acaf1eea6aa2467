#include "transfer/wildcard.h"

#include <cstdio>
#include <cstring>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocofs/coco_names.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int FIELD_CHARS = COCO_NAME_LENGTH + COCO_EXT_LENGTH;

// Splits text into the name and extension fields.
void split_fields(const char* text, char fields[FIELD_CHARS + 1]) {
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(text, name);
    normalize_coco_extension(text, ext);
    std::memcpy(fields, name, COCO_NAME_LENGTH);
    std::memcpy(fields + COCO_NAME_LENGTH, ext, COCO_EXT_LENGTH);
    fields[FIELD_CHARS] = '\0';
}

}  // namespace

std::string wildcard_summary(const WildcardRun& run, const char* verb, const std::string& pattern_text) {
    char text[120];
    std::snprintf(text, sizeof text, "%d file(s) selected by wildcard, %d file(s) %s (%s)", run.selected,
                  run.done, verb, pattern_text.c_str());
    return text;
}

int wildcard_match(const char* field, const char* pattern) {
    for (int i = 0; i < FIELD_CHARS; ++i) {
        if (pattern[i] != '?' && pattern[i] != field[i]) return 0;
    }
    return 1;
}

namespace {

// The loop both sides share: runs operation (which gets the record number
// through browser_state.current_index and the record in
// dir_store.work_record) on every record whose fields match the pattern,
// counting the records it did; with removal set a record that was done has
// left the store and the next one moved up.
template <typename Fields, typename Operation>
WildcardRun for_each_match(const std::string& pattern_text, Fields fields_of, Operation operation,
                           const char* verb, int removal) {
    char pattern[FIELD_CHARS + 1];
    split_fields(pattern_text.c_str(), pattern);
    WildcardRun run;
    for (unsigned i = 1; i <= dir_store.files_loaded; ++i) {
        store_read(i);
        char fields[FIELD_CHARS + 1];
        fields_of(fields);
        if (!wildcard_match(fields, pattern)) continue;
        browser_state.current_index = i;
        if (operation() != 0) {
            ++run.done;
            if (removal) --i;
        }
        ++run.selected;
    }
    show_message(wildcard_summary(run, verb, pattern_text), normal_text());
    return run;
}

}  // namespace

WildcardRun for_each_coco_match(const std::string& pattern_text, CocoFileOperation operation,
                                const char* verb, int removal) {
    const auto fields_of = [](char* fields) {
        std::memcpy(fields, dir_store.work_record.coco.name, COCO_NAME_LENGTH);
        std::memcpy(fields + COCO_NAME_LENGTH, dir_store.work_record.coco.ext, COCO_EXT_LENGTH);
        fields[FIELD_CHARS] = '\0';
    };
    // The entry itself, blanks inside its name and extension kept (SP CE.B B),
    // so the operation finds exactly the entry that matched.
    const auto run = [operation] { return operation(coco_file_name(dir_store.work_record.coco)); };
    return for_each_match(pattern_text, fields_of, run, verb, removal);
}

WildcardRun for_each_msdos_match(const std::string& pattern_text, int extra,
                                 MsdosFileOperation operation, const char* verb, int removal) {
    const auto fields_of = [](char* fields) { split_fields(dir_store.work_record.msdos.dos_name, fields); };
    const auto run = [operation, extra] {
        const std::string name = dir_store.work_record.msdos.dos_name;
        return operation(name, extra);
    };
    return for_each_match(pattern_text, fields_of, run, verb, removal);
}

}  // namespace vk
