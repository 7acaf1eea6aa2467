#include <map>
#include <optional>
#include <string_view>

#include "basic/basic_program.h"
#include "cocodisk/coco_geometry.h"
#include "cocofs/ascii_flag.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_names.h"
#include "cocofs/coco_space.h"
#include "diskcli/coco_name_rule.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "diskcli/host_files.h"
#include "platform/base/host_paths.h"

namespace vk {

namespace {

struct ExtensionType {
    const char* ext;
    int type;
};
constexpr ExtensionType EXTENSION_TYPES[] = {
    {"BAS", COCO_BASIC_PROGRAM},
    {"DAT", COCO_BASIC_DATA},
    {"BIN", COCO_MACHINE_LANGUAGE},
};

// What the options ask of every file of the run.
struct PutChoices {
    std::optional<int> type;
    std::optional<std::uint8_t> flag;
    bool tokenize = false;
    bool host_lines = false;  // -l
    bool no_clobber = false;
};

PutChoices choices_of(const CommandArgs& args) {
    PutChoices choices;
    choices.type = type_option(args);
    choices.flag = flag_option(args);
    if (args.has("-n") && args.words.size() > 2) usage_error("-n names a single FILE");
    choices.tokenize = args.has("--tokenize");
    choices.host_lines = args.has("-l");
    choices.no_clobber = args.has("--no-clobber");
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

// One file of the run, read and checked before anything is written.
struct PutFile {
    std::string source;     // as given; "-" standard input
    std::string coco_name;  // upper-cased, as the entry holds it
    ByteVector bytes;       // as they go onto the disk
};

// The COCO name file gets, refused unless the tool's rule takes it.
std::string coco_name_for(const std::string& file, const CommandArgs& args) {
    const bool named = args.has("-n");
    if (file == STANDARD_STREAM && !named) usage_error("- (standard input) needs -n NAME");
    const std::string name = named ? args.options.at("-n") : host::file_name(file);
    const std::string problem = coco_name_problem(name);
    if (!problem.empty()) {
        refuse(file, "\"" + printable(name) + "\" is no COCO name: " + problem + (named ? "" : "; give one with -n"));
    }
    return upper_coco_name(name);
}

// The bytes of file as they go onto the disk.
ByteVector content_of(const std::string& file, const PutChoices& choices) {
    ByteVector bytes = read_host_file(file);
    if (choices.tokenize) {
        const TokenisedProgram program =
            tokenise_basic_listing(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!program.problem.empty()) refuse(file, program.problem);
        return program.file;
    }
    return choices.host_lines ? host_lines_to_coco(bytes) : bytes;
}

// Every file of the run, read and checked: names the tool's rule takes, no
// two alike, none already on the disk with --no-clobber.
std::vector<PutFile> files_of(const CommandArgs& args, const PutChoices& choices) {
    std::vector<PutFile> files;
    std::map<std::string, std::string> sources_of;  // entry name -> file
    for (std::size_t i = 1; i < args.words.size(); ++i) {
        const std::string& file = args.words[i];
        const std::string coco_name = coco_name_for(file, args);
        const auto [taken, fresh] = sources_of.emplace(coco_entry_name(coco_name), file);
        if (!fresh) refuse(file, "same COCO name " + coco_name + " as " + taken->second);
        files.push_back({file, coco_name, {}});
    }
    for (PutFile& file : files) {
        file.bytes = content_of(file.source, choices);
        if (choices.no_clobber && find_coco_file(file.coco_name)) refuse(file.coco_name, "exists (--no-clobber)");
    }
    return files;
}

// Writes one file onto the COCO disk; false when it did not fit.
bool put_one(const PutFile& file, const PutChoices& choices) {
    disk_subject.file = file.coco_name;
    const long room = coco_space_for(file.coco_name);
    const long size = static_cast<long>(file.bytes.size());
    if (size > room) {
        report_failure(subject_line(file.coco_name, no_room_words(size, room)));
        return false;
    }
    const int type = choices.type.value_or(type_of_name(file.coco_name));
    const std::uint8_t flag = choices.flag.value_or(coco_ascii_flag_for(type, file.bytes));
    // The old file of this name goes first; a failure rolls the whole
    // command back.
    const int slot = coco_open(file.coco_name, type);
    coco_set_ascii_flag(slot, flag);
    coco_write_block(slot, file.bytes.data(), static_cast<int>(size));
    coco_close(slot);
    *disk_out << "MSDOS file " << printable(file.source == STANDARD_STREAM ? "(standard input)" : file.source)
              << " copied to COCO file " << file.coco_name << ", " << size << " bytes\n";
    return true;
}

}  // namespace

int put_command(const CommandArgs& args) {
    const PutChoices choices = choices_of(args);
    bool all_done = true;
    for (const PutFile& file : files_of(args, choices)) {
        if (!put_one(file, choices)) all_done = false;
    }
    return all_done ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
