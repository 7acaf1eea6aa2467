// How often a console asks its input device whether a key waits. Asking is a
// system call; the gate lets one ask through per millisecond of the
// monotonic clock, so that a key pressed is seen within a millisecond and a
// loop that polls between any two bytes costs the terminal at most a
// thousand asks a second.
#pragma once

#include <cstdint>

namespace vk::host {

class InputCheckGate {
public:
    static constexpr std::int64_t INTERVAL_NS = 1000000;  // one millisecond

    // Whether to ask now; true at most once per INTERVAL_NS.
    bool due();
    // The same rule at a time the caller read (nanoseconds, monotonic).
    bool due_at(std::int64_t now_ns);

private:
    std::int64_t last_ask_ns_ = -1;
};

// How many of the keyboard polls that follow an ask may be answered "no key"
// from a count alone, without reading a clock: as many as came, at the rate
// of the last stretch, within TARGET_US. A loop that polls between bytes
// then reads the clock about every TARGET_US, whatever its speed; one whose
// bytes are slow (a paced view, a slowed diskette) asks at every poll.
class PollSpacing {
public:
    static constexpr std::int64_t TARGET_US = 100;
    static constexpr std::uint32_t MAX_QUIET = 1u << 16;

    // Called at an ask, at time now_us (microseconds, monotonic), after the
    // quiet polls given last time were used up: the quiet polls until the
    // next ask.
    std::uint32_t next(std::int64_t now_us);
    // Forgets the rate (after the loop waited for a key, say).
    void restart() {
        last_us_ = -1;
        given_ = 0;
    }

private:
    std::int64_t last_us_ = -1;
    std::uint32_t given_ = 0;
};

}  // namespace vk::host
