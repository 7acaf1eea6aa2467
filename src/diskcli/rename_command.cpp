#include "cocofs/coco_directory.h"
#include "diskcli/coco_files.h"
#include "diskcli/coco_name_rule.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"

namespace vk {

int rename_command(const CommandArgs& args) {
    const std::string& old_name = args.words[1];
    const std::string& new_name = args.words[2];
    if (coco_pattern(old_name).wildcard) usage_error("rename takes one file, not a wildcard");
    const std::string problem = coco_name_problem(new_name);
    if (!problem.empty()) refuse(new_name, "\"" + printable(new_name) + "\" is no COCO name: " + problem);
    disk_subject.file = old_name;
    if (!find_coco_file(old_name)) refuse(old_name, "no such file");
    const bool same_entry = coco_entry_name(old_name) == coco_entry_name(new_name);
    if (!same_entry && find_coco_file(new_name)) refuse(new_name, "exists");
    rename_coco_file(old_name, new_name);
    *disk_out << "COCO file " << printable(old_name) << " renamed " << upper_coco_name(new_name) << '\n';
    return DISK_OK_STATUS;
}

}  // namespace vk
