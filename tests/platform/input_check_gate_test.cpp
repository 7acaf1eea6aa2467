// The gate that keeps a console from asking its input device on every poll,
// and the spacing that lets most polls pass without reading a clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/input_check_gate.h"

namespace vk::host {
namespace {

TEST(InputCheckGate, LetsOneAskThroughPerMillisecond) {
    InputCheckGate gate;
    EXPECT_TRUE(gate.due_at(5'000'000)) << "the first poll asks";
    EXPECT_FALSE(gate.due_at(5'000'001));
    EXPECT_FALSE(gate.due_at(5'999'999));
    EXPECT_TRUE(gate.due_at(6'000'000)) << "a millisecond later";
    EXPECT_FALSE(gate.due_at(6'500'000));
}

TEST(InputCheckGate, TheRealClockLetsTheFirstAskThrough) {
    InputCheckGate gate;
    EXPECT_TRUE(gate.due());
}

TEST(PollSpacing, QuietPollsFollowTheRateOfTheLastStretch) {
    PollSpacing spacing;
    EXPECT_EQ(spacing.next(1000), 0u) << "nothing known yet: the next poll asks";
    // One poll took 1 us: about a hundred fit in the next 100 us.
    EXPECT_EQ(spacing.next(1001), 100u);
    // Those 101 polls took 50 us: twice as many next time.
    EXPECT_EQ(spacing.next(1051), 202u);
    // Slow polls (a paced view: 203 polls in a second) ask every time.
    EXPECT_EQ(spacing.next(1'001'051), 0u);
}

TEST(PollSpacing, PollsFasterThanTheClockDoubleAndStayBounded) {
    PollSpacing spacing;
    spacing.next(7);
    std::uint32_t quiet = 0;
    for (int i = 0; i < 40; ++i) {
        const std::uint32_t next = spacing.next(7);
        EXPECT_GE(next, quiet);
        quiet = next;
    }
    EXPECT_EQ(quiet, PollSpacing::MAX_QUIET);
    spacing.restart();
    EXPECT_EQ(spacing.next(9), 0u);
}

}  // namespace
}  // namespace vk::host
