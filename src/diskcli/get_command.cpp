#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "cocofs/coco_disk.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_chain.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "diskcli/host_files.h"
#include "platform/base/host_paths.h"

namespace vk {

namespace {

// What the running get does with each file it copies.
struct GetRun {
    std::string dest_dir;   // the files go in here ...
    std::string dest_file;  // ... or to this one when it is set
    bool to_output = false;
    bool host_lines = false;
    bool no_clobber = false;
};
GetRun get_run;

// A COCO name that is no host file name (another tool's disk may hold any
// bytes in a name) is refused rather than written somewhere else.
void check_host_name(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos || name == "." || name == "..") {
        refuse(name, "no name a host file can have; give DEST a file name");
    }
}

int get_one(const std::string& name) {
    disk_subject.file = name;
    ByteVector bytes = read_coco_bytes(name);
    if (get_run.host_lines) bytes = coco_lines_to_host(bytes);
    if (get_run.to_output) {
        disk_out->write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!disk_out->flush()) refuse("standard output", "cannot be written");
        return 1;
    }
    if (get_run.dest_file.empty()) check_host_name(name);
    write_host_file(get_run.dest_file.empty() ? host::joined_path(get_run.dest_dir, name) : get_run.dest_file, bytes,
                    get_run.no_clobber);
    char line[120];
    std::snprintf(line, sizeof line, "COCO file %s copied, %ld bytes", printable(name).c_str(),
                  static_cast<long>(bytes.size()));
    *disk_out << line << '\n';
    return 1;
}

// A wildcard run to a directory: a damaged file (DIR art pointing at a
// free granule, a chain that loops) is named and passed over, and the
// others are still copied, as cp goes on past a file it cannot read. The
// status then says that not every file was copied.
WildcardRun get_each(const std::vector<CocoRecord>& files) {
    WildcardRun run;
    for (const CocoRecord& record : files) {
        const std::string name = coco_file_name(record);
        ++run.selected;
        if (!chain_is_sound(walk_coco_chain(coco_disk().granule_table, record.first_granule))) {
            report_failure(subject_line(name, failure_words(ERROR_PROGRAM, PE_DAMAGED_COCO_FILE)));
            continue;
        }
        if (get_one(name) != 0) ++run.done;
    }
    return run;
}

// With --no-clobber a run into a directory is refused before anything is
// written when a file of one of its names is there already, as put and
// copy refuse theirs: never half the files.
void refuse_existing_targets(const std::vector<CocoRecord>& files) {
    for (const CocoRecord& record : files) {
        const std::string target = host::joined_path(get_run.dest_dir, coco_file_name(record));
        struct stat info {};
        if (::lstat(target.c_str(), &info) == 0) refuse_host(target, EEXIST);
    }
}

}  // namespace

int get_command(const CommandArgs& args) {
    const CocoPattern pattern = coco_pattern(args.words[1]);
    const std::string dest = args.words.size() > 2 ? args.words[2] : ".";
    const std::vector<CocoRecord> files = coco_matches(coco_listing(), pattern);
    const int matches = static_cast<int>(files.size());
    get_run = GetRun{};
    get_run.host_lines = args.has("-l");
    get_run.no_clobber = args.has("--no-clobber");
    if (dest == STANDARD_STREAM) {
        if (matches > 1) {
            refuse(args.words[1], "matches " + std::to_string(matches) + " files; standard output takes one");
        }
        get_run.to_output = true;
    } else if (host::is_directory(dest)) {
        get_run.dest_dir = dest;
    } else {
        if (matches > 1) {
            refuse(dest, "not a directory, and " + args.words[1] + " matches " + std::to_string(matches) + " files");
        }
        get_run.dest_file = dest;
    }
    if (get_run.no_clobber && !get_run.dest_dir.empty()) refuse_existing_targets(files);
    const WildcardRun run = pattern.wildcard && !get_run.to_output ? get_each(files) : run_on_matches(files, get_one);
    if (get_run.to_output && pattern.wildcard) {
        // Standard output holds the file alone; the summary is for a run to
        // a directory.
        if (run.selected == 0) refuse(args.words[1], "no such file");
        return DISK_OK_STATUS;
    }
    return finish_coco_run(pattern, run, "copied", args.words[1], run.done == run.selected);
}

}  // namespace vk
