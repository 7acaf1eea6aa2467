#include "cocodisk/coco_disk_lock.h"

#include <exception>
#include <utility>

#include "app/globals.h"
#include "errors/error_state.h"

namespace vk {

namespace {

// The lock of an operation that a failure is unwinding, until the recovery
// has cleaned up the diskette.
host::ImageLock lock_kept_for_recovery;

}  // namespace

CocoDiskLock::CocoDiskLock() : failures_in_flight_(std::uncaught_exceptions()) {
    if (const int status = lock_.acquire(coco_drive)) raise_error(ERROR_BIOS, PH_NONE, status);
}

CocoDiskLock::~CocoDiskLock() {
    if (std::uncaught_exceptions() > failures_in_flight_) lock_kept_for_recovery = std::move(lock_);
}

void release_coco_disk_lock_after_recovery() { lock_kept_for_recovery.release(); }

}  // namespace vk
