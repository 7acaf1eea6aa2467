#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "basic/basic_program.h"
#include "cocofs/ascii_flag.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_names.h"
#include "cocofs/coco_space.h"
#include "diskcli/disk_command.h"
#include "diskcli/host_files.h"
#include "errors/error_state.h"

namespace vk {

namespace {

struct TypeWord {
    const char* word;
    int type;
};
constexpr TypeWord TYPE_WORDS[] = {
    {"basic", COCO_BASIC_PROGRAM}, {"data", COCO_BASIC_DATA},
    {"ml", COCO_MACHINE_LANGUAGE}, {"text", COCO_ASCII_TEXT},
};

struct ExtensionType {
    const char* ext;
    int type;
};
constexpr ExtensionType EXTENSION_TYPES[] = {
    {"BAS", COCO_BASIC_PROGRAM}, {"DAT", COCO_BASIC_DATA}, {"BIN", COCO_MACHINE_LANGUAGE},
};

// What the options ask of every file of the run.
struct PutChoices {
    std::optional<int> type;
    std::optional<std::uint8_t> flag;
    bool tokenize = false;
};

PutChoices choices_of(const CommandArgs& args) {
    PutChoices choices;
    if (args.has("-t")) {
        const std::string& word = args.options.at("-t");
        for (const TypeWord& entry : TYPE_WORDS) {
            if (word == entry.word) choices.type = entry.type;
        }
        if (!choices.type) usage_error("-t takes basic, data, ml or text");
    }
    if (args.has("-a") && args.has("-b")) usage_error("-a and -b exclude each other");
    if (args.has("-a")) choices.flag = COCO_FLAG_ASCII;
    if (args.has("-b")) choices.flag = COCO_FLAG_BINARY;
    if (args.has("-n") && args.words.size() > 2) usage_error("-n names a single FILE");
    choices.tokenize = args.has("--tokenize");
    if (choices.tokenize) {
        if (choices.type.value_or(COCO_BASIC_PROGRAM) != COCO_BASIC_PROGRAM || choices.flag) {
            usage_error("--tokenize makes a BASIC program marked binary");
        }
        choices.type = COCO_BASIC_PROGRAM;
        choices.flag = COCO_FLAG_BINARY;
    }
    return choices;
}

int type_of_name(const std::string& coco_name) {
    CocoExtension ext;
    normalize_coco_extension(coco_name, ext);
    for (const ExtensionType& entry : EXTENSION_TYPES) {
        if (std::string_view(ext) == entry.ext) return entry.type;
    }
    return COCO_ASCII_TEXT;
}

// Copies one host file onto the COCO disk; false when it did not fit.
bool put_one(const std::string& file, const std::string& coco_name, const PutChoices& choices) {
    ByteVector bytes = read_host_file(file);
    if (choices.tokenize) {
        const auto program =
            tokenise_basic_program(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!program) raise_program_error(PH_READING, PE_NOT_BASIC_LISTING);
        bytes = *program;
    }
    char line[160];
    if (static_cast<long>(bytes.size()) > coco_space_for(coco_name)) {
        std::snprintf(line, sizeof line, "Insufficient COCO free space for file %s", coco_name.c_str());
        report_failure(line);
        return false;
    }
    const int type = choices.type.value_or(type_of_name(coco_name));
    const std::uint8_t flag = choices.flag.value_or(coco_ascii_flag_for(type, bytes));
    // The old file of this name goes first; a failure rolls the whole
    // command back.
    const int slot = coco_open(coco_name, type);
    coco_set_ascii_flag(slot, flag);
    coco_write_block(slot, bytes.data(), static_cast<int>(bytes.size()));
    coco_close(slot);
    std::snprintf(line, sizeof line, "MSDOS file %s copied, %ld bytes", file.c_str(), static_cast<long>(bytes.size()));
    *disk_out << line << '\n';
    return true;
}

}  // namespace

int put_command(const CommandArgs& args) {
    const PutChoices choices = choices_of(args);
    bool all_done = true;
    for (std::size_t i = 1; i < args.words.size(); ++i) {
        const std::string& file = args.words[i];
        const std::string coco_name =
            args.has("-n") ? args.options.at("-n") : std::filesystem::path(file).filename().string();
        if (!put_one(file, coco_name, choices)) all_done = false;
    }
    return all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
