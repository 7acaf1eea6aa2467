#include "cocodisk/coco_disk_lock.h"

#include <exception>
#include <utility>

#include "errors/error_state.h"
#include "settings/globals.h"

namespace vk {

namespace {

// The lock of an operation that a failure is unwinding, until the recovery
// has cleaned up the diskette.
host::ImageLock lock_kept_for_recovery;

}  // namespace

CocoDiskLock::CocoDiskLock() : failures_in_flight_(std::uncaught_exceptions()) {
    // An operation starts only once the last one has ended: a lock still
    // kept from it (its failure was not one the recovery saw) goes now,
    // before this one's open of the image would find it taken.
    release_coco_disk_lock_after_recovery();
    if (const int status = lock_.acquire(settings.coco_drive)) raise_error(ERROR_BIOS, PH_NONE, status);
}

CocoDiskLock::~CocoDiskLock() {
    if (std::uncaught_exceptions() > failures_in_flight_) lock_kept_for_recovery = std::move(lock_);
}

void release_coco_disk_lock_after_recovery() { lock_kept_for_recovery.release(); }

}  // namespace vk
