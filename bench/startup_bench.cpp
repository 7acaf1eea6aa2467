// The full-screen program's start as a user sees it: the real binary
// started on an 80 x 25 pseudo-terminal in a start directory of 0 or
// 30,000 empty files (none holding the configuration file), timed from the
// fork to the first bytes of the primary menu on the terminal. The start
// shows none of the directory's files; what a big one costs it is finding
// VESKAROT.CFG, which DOS names match in any case, so that every name of
// the directory is read (only the names). The row beside it, "listing
// alone", is the floor of that: a loop of getdents64 over the same
// directory, which the kernel's own reading of the names costs.
//
//   build/bench/bench/startup_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "start_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the program sends until text has come (true) or the terminal
// went quiet for a second (false).
bool read_until(int fd, const std::string& text, std::string& seen) {
    char buffer[65536];
    while (seen.find(text) == std::string::npos) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 1000) <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Lets the program end: ESC, then Enter on the confirmation's Yes.
void end_program(int fd, pid_t child) {
    std::string seen;
    (void)!::write(fd, "\x1b", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // ESC alone, not ESC + key
    (void)!::write(fd, "\r", 1);
    (void)read_until(fd, "\x1b[?1049l", seen);  // the program leaves the alternate screen
    (void)::waitpid(child, nullptr, 0);
}

// The time from the fork to the primary menu's first item on the terminal.
double seconds_to_menu(const std::filesystem::path& start_dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int fd = -1;
    const Clock::time_point started = Clock::now();
    const pid_t child = ::forkpty(&fd, nullptr, nullptr, &size);
    if (child < 0) std::abort();
    if (child == 0) {
        if (::chdir(start_dir.c_str()) != 0) ::_exit(127);
        ::setenv("TERM", "xterm-256color", 1);
        ::execl(VESKAROT_BINARY, VESKAROT_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    const bool shown = read_until(fd, "Copy", seen);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    end_program(fd, child);
    (void)::close(fd);
    return shown ? seconds : -1;
}

void BM_StartToPrimaryMenu(benchmark::State& state) {
    const StartDirectory start_dir(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const double seconds = seconds_to_menu(start_dir.path);
        if (seconds < 0) {
            state.SkipWithError("the primary menu did not appear");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToPrimaryMenu)->ArgName("files")->Arg(0)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The kernel's reading of every name of the directory, and nothing else.
void BM_ListingAlone(benchmark::State& state) {
    const StartDirectory start_dir(static_cast<int>(state.range(0)));
    char buffer[32768];
    for (auto _ : state) {
        const int fd = ::open(start_dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) std::abort();
        while (::syscall(SYS_getdents64, fd, buffer, sizeof buffer) > 0) {
        }
        (void)::close(fd);
    }
}
BENCHMARK(BM_ListingAlone)->ArgName("files")->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
