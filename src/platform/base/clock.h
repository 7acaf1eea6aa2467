// Time as the host gives it: a monotonic clock for pacing and throttling, and
// the local calendar time for the DOS date and time services. Tests install a
// fake clock they set by hand.
#pragma once

#include <cstdint>
#include <ctime>

namespace vk::host {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now_ms() = 0;  // monotonic milliseconds
    // The same clock read cheaply, in steps of a few milliseconds: for the
    // screen's showing, which a polling loop checks between any two bytes.
    virtual std::int64_t now_coarse_ms() { return now_ms(); }
    // The monotonic clock in microseconds, for spacing the keyboard's asks.
    virtual std::int64_t now_us() { return now_ms() * 1000; }
    virtual void sleep_ms(std::int64_t ms) = 0;
    virtual std::tm local_time() = 0;  // calendar time, local
    virtual int hundredths() = 0;      // 0..99 of the current second
};

void install_clock(Clock* clock);  // nullptr: the real clock
Clock& clock();

}  // namespace vk::host
