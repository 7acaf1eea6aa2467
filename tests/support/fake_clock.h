// A clock for tests: time moves only when the program sleeps or the test
// says so; the calendar shows a fixed moment (Friday 7 March 1986, 10:05:08).
#pragma once

#include "platform/base/clock.h"

namespace vk::test {

class FakeClock : public host::Clock {
public:
    FakeClock();
    std::int64_t now_ms() override { return now; }
    void sleep_ms(std::int64_t ms) override {
        now += ms;
        slept += ms;
    }
    std::tm local_time() override { return calendar; }
    int hundredths() override { return 0; }

    std::int64_t now = 1000;
    std::int64_t slept = 0;
    std::tm calendar{};
};

}  // namespace vk::test
