#include "diskcli/coco_files.h"

#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/wildcard_entry.h"
#include "cocodisk/coco_geometry.h"
#include "cocofs/ascii_flag.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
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
    {"basic", COCO_BASIC_PROGRAM}, {"data", COCO_BASIC_DATA},
    {"ml", COCO_MACHINE_LANGUAGE}, {"text", COCO_ASCII_TEXT},
};

// "5,000 bytes", "1 granule".
std::string counted(long value, const char* unit) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits + " " + unit + (value == 1 ? "" : "s");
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

int count_coco_matches(const CocoPattern& pattern) {
    load_coco_directory();
    return for_each_coco_match(pattern.text, [](const std::string&) { return 0; }, "counted", 0).selected;
}

int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb,
                    const std::string& typed, bool all_done) {
    if (pattern.wildcard) {
        *disk_out << wildcard_summary(run, verb, pattern.text) << '\n';
        return run.selected > 0 && all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
    }
    if (run.selected == 0) refuse(typed, "no such file");
    return all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
