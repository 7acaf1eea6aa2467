// What an unpaced view costs (VESKAROT_VIEW_CPS=0): a 1 MB MS-DOS text file
// viewed in ASCII through the view's own loop, its screens drawn by the
// terminal view on a real pseudo-terminal, beside `cat` of the same file to
// the same pseudo-terminal. A thread drains the terminal's other side, as a
// terminal emulator would read it. The view's console asks an empty pipe
// whether a key waits, as often as the terminal asks its own input.
#define NCURSES_NOMACROS 1
#include <benchmark/benchmark.h>
#include <curses.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "platform/terminal/input_check_gate.h"
#include "platform/terminal/terminal_view.h"
#include "platform/terminal/text_screen.h"
#include "polling_console.h"
#include "settings/globals.h"
#include "viewprint/output_mode.h"
#include "viewprint/view.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr long FILE_BYTES = bench::TEXT_FILE_BYTES;

// A pseudo-terminal with ncurses on its terminal side and a thread reading
// everything written to it.
class PseudoTerminal {
public:
    PseudoTerminal() {
        winsize size{25, 80, 0, 0};
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
        name = ::ttyname(slave_);
        drain_ = std::thread([this] {
            char buffer[65536];
            while (!stop_) {
                pollfd in{master_, POLLIN, 0};
                if (::poll(&in, 1, 20) > 0 && ::read(master_, buffer, sizeof buffer) > 0) continue;
            }
        });
        out_ = ::fdopen(::dup(slave_), "w");
        in_ = ::fdopen(::dup(slave_), "r");
        screen_ = newterm("xterm-256color", out_, in_);
        if (screen_ == nullptr) std::abort();
        set_term(screen_);
        typeahead(-1);
        colours = host::start_terminal_colours(false);
    }
    ~PseudoTerminal() {
        endwin();
        delscreen(screen_);
        std::fclose(out_);
        std::fclose(in_);
        stop_ = true;
        drain_.join();
        ::close(slave_);
        ::close(master_);
    }
    std::string name;
    host::ColourSupport colours;

private:
    int master_ = -1, slave_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread drain_;
};

// A temporary A: drive holding BIG.TXT, 64-column lines ending in CR LF.
class ViewSetup {
public:
    ViewSetup() : console(terminal.colours) {
        root = bench::make_temp_directory();
        bench::write_text_file(root / "BIG.TXT");
        ::setenv("VESKAROT_VIEW_CPS", "0", 1);
        bench::start_program_on(console, root);
    }
    ~ViewSetup() {
        host::install_console(nullptr);
        ::unsetenv("VESKAROT_VIEW_CPS");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    PseudoTerminal terminal;
    bench::PollingConsole console;
};

void BM_ViewOneMegabyteUnpaced(benchmark::State& state) {
    ViewSetup setup;
    for (auto _ : state) view_file(Side::MSDOS, ASCII_MODE, "BIG.TXT");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FILE_BYTES);
}
BENCHMARK(BM_ViewOneMegabyteUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatOneMegabyteToTheSameTerminal(benchmark::State& state) {
    ViewSetup setup;
    const std::string command = "cat '" + (setup.root / "BIG.TXT").string() + "' > " + setup.terminal.name;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FILE_BYTES);
}
BENCHMARK(BM_CatOneMegabyteToTheSameTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
