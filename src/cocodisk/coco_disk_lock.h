// Held by each operation that writes the COCO diskette, from its start
// (before it reads the directory it will change) to its end, a failure
// included: a second program writing the same image at that moment is
// refused at once, and this one with it when the other came first. An
// operation that fails leaves the lock to the error recovery, which takes
// back the unfinished file under it and then releases it.
#pragma once

#include "platform/disk/image_lock.h"

namespace vk {

class CocoDiskLock {
public:
    // Locks the image of settings.coco_drive, or ends the operation with the BIOS
    // error "COCO disk is in use" (status 0xB3).
    CocoDiskLock();
    CocoDiskLock(const CocoDiskLock&) = delete;
    CocoDiskLock& operator=(const CocoDiskLock&) = delete;
    // Released at once when the operation ends normally; kept for the
    // recovery when a failure unwinds it.
    ~CocoDiskLock();

private:
    host::ImageLock lock_;
    int failures_in_flight_;
};

// Releases the lock a failed operation left to the recovery (nothing when
// none was left).
void release_coco_disk_lock_after_recovery();

}  // namespace vk
