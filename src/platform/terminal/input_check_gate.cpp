#include "platform/terminal/input_check_gate.h"

#include <time.h>

namespace vk::host {

bool InputCheckGate::due() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const std::int64_t tick = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (tick == last_tick_ns_) return false;
    last_tick_ns_ = tick;
    return true;
}

}  // namespace vk::host
