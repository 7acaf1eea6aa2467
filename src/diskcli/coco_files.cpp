#include "diskcli/coco_files.h"

#include "cocodisk/coco_geometry.h"
#include "cocofs/ascii_flag.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_listing.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "errors/error_state.h"

namespace vk {

namespace {

std::string without_trailing_blanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

struct TypeWord {
    const char* word;
    int type;
};
constexpr TypeWord TYPE_WORDS[] = {
    {"basic", COCO_BASIC_PROGRAM},
    {"data", COCO_BASIC_DATA},
    {"ml", COCO_MACHINE_LANGUAGE},
    {"text", COCO_ASCII_TEXT},
};

// "5,000 bytes", "1 granule".
std::string counted(long value, const char* unit) {
    // Built piece by piece: inserting into the string or a chain of + sets
    // off a false -Wrestrict in GCC 12's optimiser.
    const std::string plain = std::to_string(value);
    std::string digits;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && plain[i - 1] != '-' && (plain.size() - i) % 3 == 0) digits += ',';
        digits += plain[i];
    }
    digits += ' ';
    digits += unit;
    if (value != 1) digits += 's';
    return digits;
}

}  // namespace

std::optional<int> type_option(const CommandArgs& args) {
    if (!args.has("-t")) return std::nullopt;
    const std::string& word = args.options.at("-t");
    for (const TypeWord& entry : TYPE_WORDS) {
        if (word == entry.word) return entry.type;
    }
    usage_error("-t takes basic, data, ml or text");
}

std::optional<std::uint8_t> flag_option(const CommandArgs& args) {
    if (args.has("-a") && args.has("-b")) usage_error("-a and -b exclude each other");
    if (args.has("-a")) return COCO_FLAG_ASCII;
    if (args.has("-b")) return COCO_FLAG_BINARY;
    return std::nullopt;
}

const char* type_word(int type) {
    for (const TypeWord& entry : TYPE_WORDS) {
        if (type == entry.type) return entry.word;
    }
    return "?";
}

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

CocoPattern coco_pattern(const std::string& typed) {
    CocoName name;
    CocoExtension ext;
    make_wildcard_pattern(typed, name, ext);
    CocoPattern pattern;
    pattern.text = without_trailing_blanks(name) + "." + without_trailing_blanks(ext);
    pattern.wildcard = typed.find_first_of("*?") != std::string::npos;
    return pattern;
}

std::string no_room_words(long bytes, long room) {
    return "no room for " + counted(bytes, "byte") + ": " + counted(room / GRANULE_SIZE, "granule") + " free";
}

std::vector<CocoRecord> coco_listing() {
    std::vector<CocoRecord> records;
    list_coco_files([&records](const CocoRecord& record) {
        records.push_back(record);
        return true;
    });
    return records;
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

WildcardRun run_on_matches(const std::vector<CocoRecord>& matches, CocoFileOperation operation) {
    WildcardRun run;
    for (const CocoRecord& record : matches) {
        // The entry itself, blanks inside its name and extension kept, so
        // the operation finds exactly the entry that matched.
        if (operation(coco_file_name(record)) != 0) ++run.done;
        ++run.selected;
    }
    return run;
}

int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb, const std::string& typed,
                    bool all_done) {
    if (pattern.wildcard) {
        *disk_out << wildcard_summary(run, verb, pattern.text) << '\n';
        return run.selected > 0 && all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
    }
    if (run.selected == 0) refuse(typed, "no such file");
    return all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
