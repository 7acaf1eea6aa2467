#include "platform/base/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace vk::host {

namespace {

// The host's own clocks: steady time for pacing, the system time of day for
// the calendar.
class RealClock : public Clock {
public:
    std::int64_t now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // CLOCK_MONOTONIC_COARSE is CLOCK_MONOTONIC as of the last timer tick,
    // read without asking the hardware.
    std::int64_t now_coarse_ms() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    std::int64_t now_us() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void sleep_ms(std::int64_t ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    std::tm local_time() override {
        std::time_t now = std::time(nullptr);
        std::tm result{};
        localtime_r(&now, &result);
        return result;
    }

    int hundredths() override {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        return static_cast<int>((ms % 1000) / 10);
    }
};

RealClock real_clock;
Clock* installed_clock = &real_clock;

}  // namespace

void install_clock(Clock* clock) { installed_clock = clock != nullptr ? clock : &real_clock; }

Clock& clock() { return *installed_clock; }

}  // namespace vk::host
