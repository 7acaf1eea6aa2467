// How often a console asks its input device whether a key waits. Asking is a
// system call, and the print polls the keyboard between any two bytes, so
// asking every time would cost more than the printing itself. The gate lets
// one ask through per tick of the coarse monotonic clock (a few
// milliseconds), far below what a person pressing a key can notice.
#pragma once

#include <cstdint>

namespace vk::host {

class InputCheckGate {
public:
    // Whether to ask now; true at most once per clock tick.
    bool due();

private:
    std::int64_t last_tick_ns_ = -1;
};

}  // namespace vk::host
