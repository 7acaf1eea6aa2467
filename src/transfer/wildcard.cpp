#include "transfer/wildcard.h"

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

namespace {

// The loop both sides share: runs operation (which gets the record number
// through browser_state.current_index and the record in
// dir_store.work_record) on every record whose fields match the pattern,
// counting the records it did; with removal set a record that was done has
// left the store and the next one moved up.
template <typename Fields, typename Operation>
WildcardRun for_each_match(const std::string& pattern_text, Fields fields_of, Operation operation, const char* verb,
                           int removal) {
    WildcardFields pattern;
    wildcard_fields(pattern_text.c_str(), pattern);
    WildcardRun run;
    for (unsigned i = 1; i <= dir_store.files_loaded; ++i) {
        store_read(i);
        WildcardFields fields;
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

WildcardRun for_each_coco_match(const std::string& pattern_text, CocoFileOperation operation, const char* verb,
                                int removal) {
    const auto fields_of = [](WildcardFields& fields) { wildcard_fields(dir_store.work_record.coco, fields); };
    // The entry itself, blanks inside its name and extension kept (SP CE.B B),
    // so the operation finds exactly the entry that matched.
    const auto run = [operation] { return operation(coco_file_name(dir_store.work_record.coco)); };
    return for_each_match(pattern_text, fields_of, run, verb, removal);
}

WildcardRun for_each_msdos_match(const std::string& pattern_text, int extra, MsdosFileOperation operation,
                                 const char* verb, int removal) {
    const auto fields_of = [](WildcardFields& fields) {
        wildcard_fields(dir_store.work_record.msdos.dos_name, fields);
    };
    const auto run = [operation, extra] {
        const std::string name = dir_store.work_record.msdos.dos_name;
        return operation(name, extra);
    };
    return for_each_match(pattern_text, fields_of, run, verb, removal);
}

}  // namespace vk
