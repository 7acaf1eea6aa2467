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

#include "app/program_state.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/drives.h"
#include "platform/input_check_gate.h"
#include "platform/terminal_view.h"
#include "platform/text_screen.h"
#include "settings/globals.h"
#include "viewprint/output_mode.h"
#include "viewprint/view.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr long FILE_BYTES = 1024L * 1024L;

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

// The terminal console's costs without its terminal input: screens drawn on
// the pseudo-terminal, key polls that ask an empty pipe at the terminal's
// rate, and SPACE for the closing key.
class ViewConsole : public host::Console {
public:
    explicit ViewConsole(PseudoTerminal& terminal) : view_(terminal.colours) {
        if (::pipe(input_) != 0) std::abort();
    }
    ~ViewConsole() override {
        ::close(input_[0]);
        ::close(input_[1]);
    }
    std::string open() override { return ""; }
    void close() override {}
    void present(const host::TextScreen& screen) override { view_.draw(screen); }
    int read_key() override { return ' '; }
    bool key_waiting() override {
        if (!gate_.due()) return false;
        pollfd in{input_[0], POLLIN, 0};
        return ::poll(&in, 1, 0) > 0;
    }
    void beep() override {}
    void write_console(const std::string&) override {}
    void suspend() override {}
    void resume() override {}
    bool has_colour() const override { return true; }
    bool polls_may_be_spaced() const override { return true; }

private:
    host::TerminalView view_;
    int input_[2] = {-1, -1};
    host::InputCheckGate gate_;
};

// A temporary A: drive holding BIG.TXT, 64-column lines ending in CR LF.
class ViewSetup {
public:
    ViewSetup() : console(terminal) {
        std::string pattern = (fs::temp_directory_path() / "veskarot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        std::string text;
        while (static_cast<long>(text.size()) < FILE_BYTES) {
            text += std::string(62, static_cast<char>('a' + text.size() % 26)) + "\r\n";
        }
        text.resize(static_cast<std::size_t>(FILE_BYTES));
        std::ofstream(root / "BIG.TXT", std::ios::binary) << text;
        ::setenv("VESKAROT_VIEW_CPS", "0", 1);
        host::install_console(&console);
        host::reset_drives(root);
        host::reset_dos_services();
        host::text_screen_reset();
        reset_program_state();
        settings.current_dir = "A:\\";
    }
    ~ViewSetup() {
        host::install_console(nullptr);
        ::unsetenv("VESKAROT_VIEW_CPS");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    PseudoTerminal terminal;
    ViewConsole console;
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
