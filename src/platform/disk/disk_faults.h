// The fault layer of the diskette services: every call is counted and shown
// to a hook first, which may fail it. Tests set the hook; the end-to-end
// tests that slow the real programs set VESKAROT_DISK_DELAY_MS instead.
#pragma once

#include <functional>

namespace vk::host {

// One diskette call as the fault hook and the call counter see it.
enum class DiskOp { Reset, Read, Write, Format };
struct DiskCall {
    DiskOp op;
    int drive, head, track, sector;
};
// A test hook run before every call: returning non-zero fails the call with
// that status before it touches the image. Empty: no faults, and each call
// waits VESKAROT_DISK_DELAY_MS milliseconds when the environment sets it at
// the first call (a test aid: an end-to-end test acts while a copy runs).
void set_disk_fault_hook(std::function<int(const DiskCall&)> hook);
// Calls made since the last reset of the counter (resets included).
long disk_call_count();
void reset_disk_call_count();

// Counts a call and asks the hook (or waits the delay); non-zero fails the
// call with that status.
int disk_call_fault(const DiskCall& call);
// Clears the hook and the counter.
void reset_disk_faults();

}  // namespace vk::host
