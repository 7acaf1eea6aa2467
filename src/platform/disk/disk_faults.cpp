#include "platform/disk/disk_faults.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vk::host {

namespace {

std::function<int(const DiskCall&)> fault_hook;
long call_count = 0;

// VESKAROT_DISK_DELAY_MS, read once: milliseconds each call waits.
long environment_delay_ms() {
    static const long delay_ms = [] {
        const char* value = std::getenv("VESKAROT_DISK_DELAY_MS");
        return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
    }();
    return delay_ms;
}

}  // namespace

int disk_call_fault(const DiskCall& call) {
    ++call_count;
    if (fault_hook) return fault_hook(call) & 0xFF;
    if (const long delay_ms = environment_delay_ms(); delay_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    return 0;
}

void set_disk_fault_hook(std::function<int(const DiskCall&)> hook) { fault_hook = std::move(hook); }

long disk_call_count() { return call_count; }

void reset_disk_call_count() { call_count = 0; }

void reset_disk_faults() {
    fault_hook = nullptr;
    call_count = 0;
}

}  // namespace vk::host
