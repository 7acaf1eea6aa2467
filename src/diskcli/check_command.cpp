#include "cocofs/disk_check.h"
#include "diskcli/disk_command.h"

namespace vk {

int check_command(const CommandArgs&) {
    DirectoryTrack track;
    read_whole_directory_track(track);
    const std::vector<std::string> problems = disk_problems(track);
    for (const std::string& problem : problems) *disk_out << problem << '\n';
    return problems.empty() ? DISK_OK_STATUS : DISK_FAILED_STATUS;
}

}  // namespace vk
