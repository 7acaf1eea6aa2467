#include "cocodisk/coco_disk_lock.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "errors/ending_signal.h"
#include "errors/error_state.h"
#include "platform/bios_disk.h"
#include "platform/disk_operation.h"
#include "settings/globals.h"

namespace vk {

namespace {

// How often a waiting writer tries the lock again.
constexpr std::chrono::milliseconds LOCK_POLL_INTERVAL{20};

// The drive of the writing operation, and how it commits.
int locked_drive = -1;
CocoCommit commit_mode = CocoCommit::EachFile;
// The drive of an operation that a failure is unwinding, until the recovery
// has rolled the diskette back.
int drive_kept_for_recovery = -1;

}  // namespace

CocoDiskLock::CocoDiskLock(CocoCommit commit, long wait_ms) : CocoDiskLock(settings.coco_drive, commit, wait_ms) {}

CocoDiskLock::CocoDiskLock(int drive, CocoCommit commit, long wait_ms)
    : drive_(drive), failures_in_flight_(std::uncaught_exceptions()) {
    // An operation starts only once the last one has ended: a lock still
    // kept from it (its failure was not one the recovery saw) goes now,
    // before this one's lock would find it taken.
    release_coco_disk_lock_after_recovery();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        const int status = host::begin_image_write(drive_);
        if (status == host::DISK_OK) break;
        if (status != host::DISK_IN_USE || std::chrono::steady_clock::now() >= deadline) {
            raise_error(ERROR_BIOS, PH_NONE, status);
        }
        // Told to end while it waits: it ends now, as a failure does.
        abort_on_ending_signal();
        std::this_thread::sleep_for(LOCK_POLL_INTERVAL);
    }
    locked_drive = drive_;
    commit_mode = commit;
}

CocoDiskLock::~CocoDiskLock() {
    locked_drive = -1;
    if (std::uncaught_exceptions() > failures_in_flight_) {
        drive_kept_for_recovery = drive_;
        return;
    }
    // Only an operation that ended without a word of success (ESC) has
    // anything left to commit; should the commit fail it is rolled back.
    if (host::commit_image_write(drive_) != host::DISK_OK) host::roll_back_image_write(drive_);
    host::end_image_write(drive_);
}

void coco_disk_file_finished() {
    if (locked_drive >= 0 && commit_mode == CocoCommit::EachFile) commit_coco_disk();
}

void commit_coco_disk() {
    if (locked_drive < 0) return;
    if (const int status = host::commit_image_write(locked_drive)) raise_error(ERROR_BIOS, PH_NONE, status);
}

void release_coco_disk_lock_after_recovery() {
    if (drive_kept_for_recovery < 0) return;
    // A rollback that fails leaves the journal hot: the next operation on
    // the image rolls it back.
    host::roll_back_image_write(drive_kept_for_recovery);
    host::end_image_write(drive_kept_for_recovery);
    drive_kept_for_recovery = -1;
}

}  // namespace vk
