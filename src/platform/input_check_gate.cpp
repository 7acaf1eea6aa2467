#include "platform/input_check_gate.h"

#include <time.h>

#include <algorithm>

namespace vk::host {

bool InputCheckGate::due() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return due_at(static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec);
}

bool InputCheckGate::due_at(std::int64_t now_ns) {
    if (last_ask_ns_ >= 0 && now_ns - last_ask_ns_ < INTERVAL_NS) return false;
    last_ask_ns_ = now_ns;
    return true;
}

std::uint32_t PollSpacing::next(std::int64_t now_us) {
    const std::int64_t polls = static_cast<std::int64_t>(given_) + 1;
    const std::int64_t elapsed = last_us_ < 0 ? -1 : now_us - last_us_;
    last_us_ = now_us;
    if (elapsed < 0) {
        given_ = 0;
    } else if (elapsed == 0) {
        // Faster than the clock can tell: twice as many before looking again.
        given_ = std::min<std::uint32_t>(MAX_QUIET, given_ * 2 + 1);
    } else {
        given_ = static_cast<std::uint32_t>(std::min<std::int64_t>(MAX_QUIET, polls * TARGET_US / elapsed));
    }
    return given_;
}

}  // namespace vk::host
