#include "platform/terminal/console.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "support/fake_clock.h"

namespace vk::host {
namespace {

// A console that records what is asked of it, in order.
class RecordingConsole : public Console {
public:
    std::string open() override { return ""; }
    void close() override {}
    void present(const TextScreen& screen) override {
        calls.push_back("present");
        presented_char = screen.char_at(0, 0);
    }
    int read_key() override {
        calls.push_back("read");
        return 'k';
    }
    bool key_waiting() override {
        calls.push_back("waiting");
        return false;
    }
    void beep() override { calls.push_back("beep"); }
    void write_console(const std::string& text) override { calls.push_back("write " + text); }
    void suspend() override {}
    void resume() override {}
    bool has_colour() const override { return true; }
    std::vector<std::string> calls;
    std::uint8_t presented_char = 0;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_clock(&clock_);
        install_console(&console_);
        text_screen_reset();
    }
    void TearDown() override {
        install_console(nullptr);
        install_clock(nullptr);
    }
    int presents() const {
        int count = 0;
        for (const std::string& call : console_.calls) count += call == "present";
        return count;
    }
    test::FakeClock clock_;
    RecordingConsole console_;
};

TEST_F(ConsoleTest, ReadShowsTheScreenBeforeWaitingForTheKey) {
    text_screen().char_at(0, 0) = 'Q';
    EXPECT_EQ(keyboard_read(), 'k');
    EXPECT_EQ(console_.calls, (std::vector<std::string>{"present", "read"}));
    EXPECT_EQ(console_.presented_char, 'Q');
}

TEST_F(ConsoleTest, PollingShowsTheScreenAtMostEveryTwentyMilliseconds) {
    EXPECT_FALSE(keyboard_waiting());
    EXPECT_EQ(presents(), 1);
    clock_.now += 10;
    keyboard_waiting();
    clock_.now += 9;
    keyboard_waiting();
    EXPECT_EQ(presents(), 1);
    clock_.now += 1;
    keyboard_waiting();
    EXPECT_EQ(presents(), 2);
    EXPECT_EQ(console_.calls.back(), "waiting");
}

TEST_F(ConsoleTest, AReadCountsAsAShowingForPolling) {
    keyboard_read();
    clock_.now += 5;
    keyboard_waiting();
    EXPECT_EQ(presents(), 1);
}

TEST_F(ConsoleTest, WriteAndBeepGoToTheConsole) {
    console_write("Thank you");
    console_beep();
    EXPECT_EQ(console_.calls, (std::vector<std::string>{"write Thank you", "beep"}));
}

TEST_F(ConsoleTest, NoConsoleInstalledIsAnError) {
    install_console(nullptr);
    EXPECT_THROW(console(), std::logic_error);
}

TEST(Clock, RealClockIsInstalledByDefaultAndAfterNull) {
    test::FakeClock fake;
    install_clock(&fake);
    EXPECT_EQ(clock().now_ms(), 1000);
    install_clock(nullptr);
    std::int64_t first = clock().now_ms();
    clock().sleep_ms(2);
    EXPECT_GE(clock().now_ms(), first + 2);
    int hundredths = clock().hundredths();
    EXPECT_GE(hundredths, 0);
    EXPECT_LE(hundredths, 99);
    std::tm now = clock().local_time();
    EXPECT_GE(now.tm_year, 100);  // after 2000
}

TEST(Clock, TheCoarseReadingIsTheSameClockInStepsOfAFewMilliseconds) {
    install_clock(nullptr);
    const std::int64_t coarse = clock().now_coarse_ms();
    const std::int64_t fine = clock().now_ms();
    EXPECT_LE(coarse, fine);
    EXPECT_LE(fine - coarse, 20);
    clock().sleep_ms(30);
    EXPECT_GE(clock().now_coarse_ms(), coarse + 20);
    test::FakeClock fake;
    install_clock(&fake);
    fake.now = 1234;
    EXPECT_EQ(clock().now_coarse_ms(), 1234) << "a clock without a coarse reading gives its own";
    install_clock(nullptr);
}

}  // namespace
}  // namespace vk::host
