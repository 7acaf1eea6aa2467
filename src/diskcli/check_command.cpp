#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_check.h"
#include "cocofs/unreadable_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"

namespace vk {

// The disk's problems, one line each, then its notes; only a problem fails.
int check_command(const CommandArgs&) {
    DirectoryTrack track;
    read_whole_directory_track(track);
    const std::vector<DiskFile> files = disk_files(track);
    std::vector<std::string> problems = disk_problems(track, files);
    // Another system's entries are no files whose sectors a copy would read,
    // and such a disk was refused before the command ran.
    const std::vector<std::string> unreadable = unreadable_file_problems(files);
    problems.insert(problems.end(), unreadable.begin(), unreadable.end());
    for (const std::string& problem : problems) *disk_out << printable(problem) << '\n';
    for (const std::string& note : disk_notes(track, files)) *disk_out << "note: " << printable(note) << '\n';
    return problems.empty() ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
