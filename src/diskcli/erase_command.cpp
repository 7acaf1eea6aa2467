#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "transfer/erase.h"

namespace vk {

namespace {

int erase_one(const std::string& name) {
    disk_subject.file = name;
    erase_coco(name);
    *disk_out << "COCO file " << printable(name) << " erased\n";
    return 1;
}

}  // namespace

int erase_command(const CommandArgs& args) {
    const CocoPattern pattern = coco_pattern(args.words[1]);
    count_coco_matches(pattern);
    const WildcardRun run = for_each_coco_match(pattern.text, erase_one, "erased", 1);
    return finish_coco_run(pattern, run, "erased", args.words[1], run.done == run.selected);
}

}  // namespace vk
