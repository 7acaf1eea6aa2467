// Held by each operation that writes the COCO diskette, from its start
// (before it reads the directory it will change) to its end, a failure
// included: a second program writing the same image at that moment is
// refused at once, and this one with it when the other came first. While it
// is held, every change of the image goes through the image's rollback
// journal, so what the operation writes becomes final all at once when it
// commits and not at all when it fails or is stopped. An operation that
// fails leaves the lock to the error recovery, which rolls the diskette
// back under it and then releases it.
#pragma once

namespace vk {

// How much of a run one commit makes final.
enum class CocoCommit {
    EachFile,  // every file of a wildcard run is its own operation
    WholeRun,  // the run is one operation (a command of the command-line tool)
};

class CocoDiskLock {
public:
    // Locks the image of settings.coco_drive (rolling back what a writer
    // that died left), or ends the operation with the BIOS error "COCO disk
    // is in use" (status 0xB3) or the rollback's failure. "In use" comes at
    // once (the full-screen program), or once another writer has held the
    // image for wait_ms (the command-line tool, whose runs from one Makefile
    // take turns). The wait polls with a short sleep: no alarm, which is an
    // ending signal here.
    explicit CocoDiskLock(CocoCommit commit = CocoCommit::EachFile, long wait_ms = 0);
    // The same for the image mounted on drive (the disk a copy writes).
    CocoDiskLock(int drive, CocoCommit commit, long wait_ms = 0);
    CocoDiskLock(const CocoDiskLock&) = delete;
    CocoDiskLock& operator=(const CocoDiskLock&) = delete;
    // When the operation ends normally what is left uncommitted is
    // committed and the lock released at once; kept for the recovery when a
    // failure unwinds it.
    ~CocoDiskLock();

private:
    int drive_;
    int failures_in_flight_;
};

// A file of the running operation is complete: when each file is its own
// operation, it is made final now, before its message says it is done.
void coco_disk_file_finished();
// Makes final what the operation has written so far, or ends the operation
// with the failing flush's BIOS error.
void commit_coco_disk();
// Rolls back what a failed operation left uncommitted and releases the
// lock it left to the recovery (nothing when none was left).
void release_coco_disk_lock_after_recovery();

}  // namespace vk
