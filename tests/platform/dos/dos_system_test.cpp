// Version, date and time, environment, memory, handlers and termination.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"
#include "support/dos_drive_fixture.h"
#include "support/environment_variable.h"

namespace vk::test {
namespace {

class FixedClock : public host::Clock {
public:
    std::int64_t now_ms() override { return 0; }
    void sleep_ms(std::int64_t) override {}
    std::tm local_time() override {
        std::tm tm{};
        tm.tm_year = 2024 - 1900;
        tm.tm_mon = 1;  // February
        tm.tm_mday = 29;
        tm.tm_wday = 4;
        tm.tm_hour = 23;
        tm.tm_min = 58;
        tm.tm_sec = 60;  // a leap second
        return tm;
    }
    int hundredths() override { return 42; }
};

using DosSystem = DosDriveTest;

TEST_F(DosSystem, VersionIsFive) {
    int major = 0, minor = -1;
    host::dos_get_version(major, minor);
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 0);
}

TEST_F(DosSystem, DateAndTimeComeFromTheClock) {
    FixedClock fixed;
    host::install_clock(&fixed);
    int year = 0, month = 0, day = 0, weekday = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
    host::dos_get_date(year, month, day, weekday);
    host::dos_get_time(hour, minute, second, hundredths);
    host::install_clock(nullptr);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 29);
    EXPECT_EQ(weekday, 4);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 58);
    EXPECT_EQ(second, 59);
    EXPECT_EQ(hundredths, 42);
}

TEST_F(DosSystem, ComspecComesFromShellWhenMissing) {
    struct EnvCase {
        const char* comspec;
        const char* shell;
        std::optional<std::string> expected;
    };
    const EnvCase cases[] = {
        {nullptr, "/bin/zsh", "/bin/zsh"},
        {"/bin/dash", "/bin/zsh", "/bin/dash"},
        {nullptr, nullptr, std::nullopt},
        {"", "/bin/zsh", ""},
    };
    for (const auto& c : cases) {
        EnvironmentVariable comspec("COMSPEC", c.comspec);
        EnvironmentVariable shell("SHELL", c.shell);
        host::reset_dos_services();
        EXPECT_EQ(host::dos_getenv("COMSPEC"), c.expected);
    }
}

TEST_F(DosSystem, EnvironmentIsTheSnapshotTakenAtReset) {
    EnvironmentVariable color("COLOR", "BW");
    host::reset_dos_services();
    EXPECT_EQ(host::dos_getenv("COLOR"), "BW");
    setenv("COLOR", "changed later", 1);
    EXPECT_EQ(host::dos_getenv("COLOR"), "BW");
    EXPECT_FALSE(host::dos_getenv("VESKAROT_SURELY_NOT_SET"));
}

TEST_F(DosSystem, FreeMemoryGivesFilesMax) {
    const auto files_max = [] {
        const unsigned long bytes = host::dos_largest_free_paragraphs() * 16ul;
        return std::min(bytes / 32, 9999ul);
    };
    EXPECT_EQ(host::dos_largest_free_paragraphs(), 32768u);  // 512 KB
    EXPECT_EQ(files_max(), 9999u);
    host::dos_state.free_memory_bytes = 100000;
    EXPECT_EQ(host::dos_largest_free_paragraphs(), 6250u);
    EXPECT_EQ(files_max(), 3125u);
    host::dos_state.free_memory_bytes = 64L * 1024 * 1024;
    EXPECT_EQ(host::dos_largest_free_paragraphs(), 0xFFFFu);
    host::dos_state.free_memory_bytes = -5;
    EXPECT_EQ(host::dos_largest_free_paragraphs(), 0u);
    host::reset_dos_services();
    EXPECT_EQ(host::dos_largest_free_paragraphs(), 32768u);
}

int last_code = -1;
[[noreturn]] void record_and_throw(int code) {
    last_code = code;
    throw CriticalRaised{code};
}

TEST_F(DosSystem, CriticalErrorsGoToTheInstalledHandler) {
    host::dos_set_critical_handler(record_and_throw);
    EXPECT_EQ(critical_code([] { host::dos_critical_error(10); }), 10);
    EXPECT_EQ(last_code, 10);
}

TEST_F(DosSystem, WithoutAHandlerACriticalErrorEndsTheProgramWithStatusOne) {
    host::dos_set_critical_handler(nullptr);
    try {
        host::dos_critical_error(2);
        FAIL() << "returned";
    } catch (const host::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 1);
    }
    host::reset_dos_services();  // also clears the handler
    EXPECT_THROW(host::dos_critical_error(12), host::ProgramExit);
}

TEST_F(DosSystem, TerminateCarriesTheStatus) {
    try {
        host::dos_terminate(3);
    } catch (const host::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 3);
    }
}

}  // namespace
}  // namespace vk::test
