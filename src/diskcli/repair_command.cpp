#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_repair.h"
#include "cocofs/os9_identification.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"

namespace vk {

// Without --fix: a line for each change repair would make and each problem
// it leaves, status 1 when there is any. With --fix the changes are made
// (the command then holds the image's lock, as every writer does), and the
// status is 1 only when a problem is left.
int repair_command(const CommandArgs& args) {
    const bool fix = args.has("--fix");
    refuse_foreign_diskette(PH_OPENING);
    DirectoryTrack track;
    read_whole_directory_track(track);
    // Before anything is freed the OS-9 identification must have been read:
    // a sector that cannot be read ends the repair.
    track.holds_os9 = coco_disk_holds_os9(PH_READING);
    const RepairPlan plan = plan_disk_repair(track);
    if (fix && !plan.changes.empty()) {
        DirectoryTrack repaired = track;
        apply_disk_repair(plan, repaired);
        write_repaired_track(track, repaired);
    }
    for (const RepairChange& change : plan.changes) {
        const bool removal = change.kind == RepairKind::REMOVE_UNFINISHED_FILE;
        const char* verb = removal ? (fix ? "removed: " : "remove: ") : (fix ? "freed: " : "free: ");
        *disk_out << verb << printable(change.problem) << '\n';
    }
    for (const std::string& problem : plan.unmended) *disk_out << "not changed: " << printable(problem) << '\n';
    const bool left = fix ? !plan.unmended.empty() : !plan.nothing_to_do();
    return left ? DISK_FAILED_STATUS : DISK_OK_STATUS;
}

}  // namespace vk
