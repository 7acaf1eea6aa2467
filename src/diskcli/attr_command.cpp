#include <cstring>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "transfer/wildcard.h"

namespace vk {

namespace {

// What the running attr gives each file: a type, a flag, or both.
struct AttrChange {
    std::optional<int> type;
    std::optional<std::uint8_t> flag;
};
AttrChange attr_change;

// Changes the entry of name in place: its place in the directory, its
// granules and its bytes stay.
int change_one(const std::string& name) {
    disk_subject.file = name;
    if (!find_coco_file(name)) refuse(name, "no such file");
    CocoDirectoryState& coco_dir = coco_disk().dir;
    CocoDirEntry entry = entry_at(coco_dir.directory_sector, coco_dir.found_index);
    if (attr_change.type) entry.file_type = static_cast<std::uint8_t>(*attr_change.type);
    if (attr_change.flag) entry.ascii_flag = *attr_change.flag;
    store_entry(coco_dir.directory_sector, coco_dir.found_index, entry);
    write_directory_track(coco_dir.found_sector, coco_dir.directory_sector, PH_UPDATING_DIR);
    *disk_out << "COCO file " << printable(name) << ": type " << int{entry.file_type} << " "
              << type_word(entry.file_type) << ", " << (entry.ascii_flag == 0 ? "binary" : "ASCII") << '\n';
    return 1;
}

}  // namespace

int attr_command(const CommandArgs& args) {
    attr_change = AttrChange{type_option(args), flag_option(args)};
    if (!attr_change.type && !attr_change.flag) usage_error("attr needs -t TYPE, -a or -b");
    const CocoPattern pattern = coco_pattern(args.words[1]);
    count_coco_matches(pattern);
    const WildcardRun run = for_each_coco_match(pattern.text, change_one, "changed", 0);
    return finish_coco_run(pattern, run, "changed", args.words[1], run.done == run.selected);
}

}  // namespace vk
