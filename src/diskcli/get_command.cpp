#include <cstdio>
#include <filesystem>

#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/host_files.h"
#include "errors/error_state.h"

namespace vk {

namespace {

namespace fs = std::filesystem;

// Where the files of the running get go: into dest_dir, or to dest_file
// when it is set.
fs::path dest_dir;
fs::path dest_file;

int get_one(const CocoRecord& record) {
    const std::string name = coco_record_name(record);
    // A name from another tool's disk could hold a path separator.
    if (name.find('/') != std::string::npos) raise_program_error(PH_OPENING, PE_CANNOT_CREATE);
    const ByteVector bytes = read_coco_bytes(name);
    write_host_file(dest_file.empty() ? dest_dir / name : dest_file, bytes);
    char line[120];
    std::snprintf(line, sizeof line, "COCO file %s copied, %ld bytes", name.c_str(), static_cast<long>(bytes.size()));
    *disk_out << line << '\n';
    return 1;
}

}  // namespace

int get_command(const CommandArgs& args) {
    const CocoPattern pattern = coco_pattern(args.words[1]);
    const fs::path dest = args.words.size() > 2 ? args.words[2] : ".";
    const std::vector<CocoRecord> matches = coco_matches(coco_listing(), pattern);
    std::error_code ec;
    dest_dir = dest;
    dest_file.clear();
    if (!fs::is_directory(dest, ec)) {
        if (matches.size() > 1) raise_program_error(PH_OPENING, PE_NOT_A_DIRECTORY);
        dest_file = dest;
    }
    const WildcardRun run = run_on_matches(matches, get_one);
    return finish_coco_run(pattern, run, "copied", PH_OPENING, run.done == run.selected);
}

}  // namespace vk
