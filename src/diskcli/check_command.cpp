#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_check.h"
#include "cocofs/unreadable_files.h"
#include "diskcli/disk_command.h"

namespace vk {

// The disk's problems, one line each, then its notes; only a problem fails.
int check_command(const CommandArgs&) {
    DirectoryTrack track;
    read_whole_directory_track(track);
    std::vector<std::string> problems = disk_problems(track);
    if (!is_disk_basic_diskette(PH_LOADING_DIR)) {
        problems.insert(problems.begin(), "not a Disk BASIC disk: nothing may be written to it but a format");
    } else {
        // Another system's entries are no files whose sectors a copy would read.
        const std::vector<std::string> unreadable = unreadable_file_problems(track);
        problems.insert(problems.end(), unreadable.begin(), unreadable.end());
    }
    for (const std::string& problem : problems) *disk_out << problem << '\n';
    for (const std::string& note : disk_notes(track)) *disk_out << "note: " << note << '\n';
    return problems.empty() ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
