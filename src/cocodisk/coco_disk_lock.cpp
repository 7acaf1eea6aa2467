#include "cocodisk/coco_disk_lock.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "errors/ending_signal.h"
#include "errors/error_state.h"
#include "platform/bios_disk.h"
#include "settings/globals.h"

namespace vk {

namespace {

// How often a waiting writer tries the lock again.
constexpr std::chrono::milliseconds LOCK_POLL_INTERVAL{20};

// The lock of an operation that a failure is unwinding, until the recovery
// has cleaned up the diskette.
host::ImageLock lock_kept_for_recovery;

}  // namespace

CocoDiskLock::CocoDiskLock(long wait_ms) : failures_in_flight_(std::uncaught_exceptions()) {
    // An operation starts only once the last one has ended: a lock still
    // kept from it (its failure was not one the recovery saw) goes now,
    // before this one's open of the image would find it taken.
    release_coco_disk_lock_after_recovery();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        const int status = lock_.acquire(settings.coco_drive);
        if (status == host::DISK_OK) return;
        if (status != host::DISK_IN_USE || std::chrono::steady_clock::now() >= deadline) {
            raise_error(ERROR_BIOS, PH_NONE, status);
        }
        // Told to end while it waits: it ends now, as a failure does.
        abort_on_ending_signal();
        std::this_thread::sleep_for(LOCK_POLL_INTERVAL);
    }
}

CocoDiskLock::~CocoDiskLock() {
    if (std::uncaught_exceptions() > failures_in_flight_) lock_kept_for_recovery = std::move(lock_);
}

void release_coco_disk_lock_after_recovery() { lock_kept_for_recovery.release(); }

}  // namespace vk
