// The gate that keeps a console from asking its input device on every poll.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <set>

#include "platform/terminal/input_check_gate.h"

namespace vk::host {
namespace {

std::int64_t coarse_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

TEST(InputCheckGate, LetsOneAskThroughPerClockTick) {
    InputCheckGate gate;
    EXPECT_TRUE(gate.due()) << "the first poll asks";
    // Many polls in a row: no more asks than distinct ticks they saw.
    std::set<std::int64_t> ticks;
    int asks = 0;
    for (int i = 0; i < 200000; ++i) {
        ticks.insert(coarse_ns());
        if (gate.due()) ++asks;
        ticks.insert(coarse_ns());
    }
    EXPECT_LE(asks, static_cast<int>(ticks.size()));
    EXPECT_LT(asks, 200000 / 10);
}

TEST(InputCheckGate, AsksAgainOnceTheClockHasMoved) {
    InputCheckGate gate;
    ASSERT_TRUE(gate.due());
    const std::int64_t start = coarse_ns();
    while (coarse_ns() == start) {
        timespec pause{0, 500000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(gate.due());
}

}  // namespace
}  // namespace vk::host
