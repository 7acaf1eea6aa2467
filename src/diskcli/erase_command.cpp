#include "cocodisk/coco_disk_lock.h"
#include "cocofs/coco_directory.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"

namespace vk {

namespace {

int erase_one(const std::string& name) {
    disk_subject.file = name;
    erase_coco_file_named(name);
    coco_disk_file_finished();
    *disk_out << "COCO file " << printable(name) << " erased\n";
    return 1;
}

}  // namespace

int erase_command(const CommandArgs& args) {
    const CocoPattern pattern = coco_pattern(args.words[1]);
    const WildcardRun run = run_on_matches(coco_matches(coco_listing(), pattern), erase_one);
    return finish_coco_run(pattern, run, "erased", args.words[1], run.done == run.selected);
}

}  // namespace vk
