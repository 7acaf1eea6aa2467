// copy: COCO files from the disk of one image (or HDB-DOS drive) to
// another's, in one process. SRC is the run's own disk and is only read, as
// a reader reads it; DEST is a second disk of its own, mounted on a drive
// of its own, and takes the write lock for the whole run. No run ever holds
// more than that one lock, so two copies in opposite directions never wait
// on each other.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "browser/dir_store.h"
#include "cocodisk/coco_disk_lock.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_space.h"
#include "cocofs/disk_basic_check.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "errors/ending_signal.h"
#include "errors/error_state.h"
#include "platform/drives.h"
#include "settings/globals.h"

namespace vk {

namespace {

namespace fs = std::filesystem;

// The drive DEST is mounted on; SRC is the run's own (settings.coco_drive).
constexpr int DEST_DRIVE = 2;

// The disk the running copy writes.
std::shared_ptr<CocoDisk> dest_disk;

// Whether the drives hold the same disk: the same file, or the same path
// where there is no file yet.
bool same_disk(int a, int b) {
    const fs::path& path_a = host::drive_mount(a).path;
    const fs::path& path_b = host::drive_mount(b).path;
    std::error_code ec;
    if (fs::equivalent(path_a, path_b, ec)) return true;
    return fs::absolute(path_a, ec).lexically_normal() == fs::absolute(path_b, ec).lexically_normal();
}

// Copies the file of dir_store.work_record onto DEST with its type and ASCII
// flag, replacing a file of that name as put does; 0 when it does not fit.
int copy_one(const std::string&) {
    const std::string name = work_record_coco_name();
    const int type = dir_store.work_record.coco.file_type;
    const std::uint8_t flag = dir_store.work_record.coco.ascii_flag;
    // The whole file is read before DEST is touched: a file SRC cannot give
    // leaves DEST as it was.
    const ByteVector bytes = read_coco_bytes(name);
    char line[120];
    if (static_cast<long>(bytes.size()) > coco_space_for(name, *dest_disk)) {
        std::snprintf(line, sizeof line, "Insufficient COCO free space for file %s", name.c_str());
        report_failure(line);
        return 0;
    }
    const int slot = coco_open(name, type, *dest_disk);
    coco_set_ascii_flag(slot, flag);
    coco_write_block(slot, bytes.data(), static_cast<int>(bytes.size()));
    coco_close(slot);
    std::snprintf(line, sizeof line, "COCO file %s copied, %ld bytes", name.c_str(), static_cast<long>(bytes.size()));
    *disk_out << line << '\n';
    return 1;
}

}  // namespace

int copy_command(const CommandArgs& args) {
    host::mount_drive(DEST_DRIVE, args.words[2]);
    if (same_disk(settings.coco_drive, DEST_DRIVE)) usage_error("SRC-IMAGE and DEST-IMAGE are the same disk");
    dest_disk = mount_coco_disk(DEST_DRIVE);
    // A failure unwinds past the lock, which leaves DEST to the recovery to
    // roll back.
    const CocoDiskLock lock(CocoCommit::WholeRun, DEST_DRIVE);
    // Nothing is ever written to a disk of another system, and it is said
    // before anything else is looked at.
    refuse_foreign_diskette(PH_OPENING, *dest_disk);
    const CocoPattern pattern = coco_pattern(args.words[1]);
    count_coco_matches(pattern);
    const WildcardRun run = for_each_coco_match(pattern.text, copy_one, "copied", 0);
    // A signal that came during the last writes ends the copy as a failure
    // too, before it counts as done.
    abort_on_ending_signal();
    const int status = finish_coco_run(pattern, run, "copied", PH_OPENING, run.done == run.selected);
    commit_coco_disk();
    return status;
}

}  // namespace vk
