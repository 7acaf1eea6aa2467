#include "diskcli/coco_files.h"

#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_listing.h"
#include "diskcli/disk_command.h"
#include "errors/error_state.h"

namespace vk {

namespace {

std::string without_trailing_blanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

ByteVector read_coco_bytes(const std::string& name) {
    const int slot = coco_open(name, COCO_READ_MODE);
    ByteVector bytes;
    std::uint8_t block[GRANULE_SIZE];
    for (;;) {
        const int n = coco_read_block(slot, block, GRANULE_SIZE);
        if (n == 0) break;
        bytes.insert(bytes.end(), block, block + n);
    }
    coco_close(slot);
    return bytes;
}

std::vector<CocoRecord> coco_listing() {
    std::vector<CocoRecord> records;
    list_coco_files([&records](const CocoRecord& record) {
        records.push_back(record);
        return true;
    });
    return records;
}

std::string coco_record_name(const CocoRecord& record) {
    return without_trailing_blanks(std::string_view(record.name, COCO_NAME_LENGTH)) + "." +
           without_trailing_blanks(std::string_view(record.ext, COCO_EXT_LENGTH));
}

CocoPattern coco_pattern(const std::string& typed) {
    CocoName name;
    CocoExtension ext;
    make_wildcard_pattern(typed, name, ext);
    CocoPattern pattern;
    pattern.text = without_trailing_blanks(name) + "." + without_trailing_blanks(ext);
    pattern.wildcard = typed.find_first_of("*?") != std::string::npos;
    return pattern;
}

std::vector<CocoRecord> coco_matches(const std::vector<CocoRecord>& listing, const CocoPattern& pattern) {
    WildcardFields wanted;
    wildcard_fields(pattern.text.c_str(), wanted);
    std::vector<CocoRecord> matches;
    for (const CocoRecord& record : listing) {
        WildcardFields fields;
        wildcard_fields(record, fields);
        if (wildcard_match(fields, wanted)) matches.push_back(record);
    }
    return matches;
}

WildcardRun run_on_matches(const std::vector<CocoRecord>& matches, int (*operation)(const CocoRecord& record)) {
    WildcardRun run;
    for (const CocoRecord& record : matches) {
        if (operation(record) != 0) ++run.done;
        ++run.selected;
    }
    return run;
}

int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb, Phrase phrase,
                    bool all_done) {
    if (pattern.wildcard) {
        *disk_out << wildcard_summary(run, verb, pattern.text) << '\n';
        return run.selected > 0 && all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
    }
    if (run.selected == 0) raise_program_error(phrase, PE_FILE_NOT_FOUND);
    return all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
