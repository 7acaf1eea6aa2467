// What the terminal view costs on the main screen: the bytes of the first
// full frame, the bytes of one highlight move in the primary menu beside the
// least any terminal writer could send for it, and the time from the start of
// the program to its first frame on the terminal.
//
// The frames are the program's own: it runs in-process on a console that
// hands every presented screen to a terminal view writing into a captured
// xterm-256color terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/base/cp437.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_view.h"
#include "start_directory.h"
#include "support/captured_terminal.h"

namespace vk {

namespace {

using host::TextScreen;
using Clock = std::chrono::steady_clock;

// What a run of the program showed: its frames, the bytes each frame's
// drawing sent, and when the first frame was on the terminal.
struct ProgramRun {
    std::vector<TextScreen> frames;
    std::vector<std::size_t> frame_bytes;
    Clock::time_point first_frame_at;
};

// A console on a captured terminal: keys from a script, every presented
// screen drawn and kept with the bytes its drawing sent.
class CapturedConsole : public host::Console {
public:
    explicit CapturedConsole(std::deque<int> script) : keys_(std::move(script)) {}

    std::string open() override {
        terminal_.emplace();
        view_.emplace(terminal_->colours());
        return "";
    }
    void close() override {}
    void present(const TextScreen& screen) override {
        std::size_t before = terminal_->bytes_sent();
        view_->draw(screen);
        if (run.frames.empty()) run.first_frame_at = Clock::now();
        run.frames.push_back(screen);
        run.frame_bytes.push_back(terminal_->bytes_sent() - before);
    }
    int read_key() override {
        if (keys_.empty()) return 27;
        int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool key_waiting() override { return !keys_.empty(); }
    void beep() override {}
    void write_console(const std::string&) override {}
    void suspend() override {}
    void resume() override {}
    bool has_colour() const override { return true; }

    ProgramRun run;

private:
    std::deque<int> keys_;
    std::optional<test::CapturedTerminal> terminal_;
    std::optional<host::TerminalView> view_;
};

constexpr int TAB = 9;

// Runs the program: the primary menu, Tab to the next item, ESC and Yes.
// (Tab is one key byte, so the move is one presented frame.)
ProgramRun run_program(Clock::time_point* started = nullptr,
                       const std::filesystem::path& start_dir = std::filesystem::current_path()) {
    CapturedConsole console({TAB, 27, 13});
    host::install_console(&console);
    host::reset_drives(start_dir);
    host::reset_dos_services();
    if (started != nullptr) *started = Clock::now();
    program_main({});
    host::install_console(nullptr);
    return console.run;
}

// The least a terminal writer can send to turn one frame into the next: for
// each run of changed cells on a row one cursor move, one colour change per
// change of attribute within the run, and the characters as UTF-8.
std::size_t minimal_bytes(const TextScreen& before, const TextScreen& after, int* changed_cells) {
    std::size_t bytes = 0;
    *changed_cells = 0;
    for (int row = 0; row < host::SCREEN_ROWS; ++row) {
        int last_attr = -1;
        bool in_run = false;
        for (int col = 0; col < host::SCREEN_COLS; ++col) {
            bool same = before.char_at(row, col) == after.char_at(row, col) &&
                        before.attr_at(row, col) == after.attr_at(row, col);
            if (same) {
                in_run = false;
                continue;
            }
            ++*changed_cells;
            if (!in_run) {
                bytes += static_cast<std::size_t>(std::snprintf(nullptr, 0, "\x1b[%d;%dH", row + 1, col + 1));
                last_attr = -1;
                in_run = true;
            }
            int attr = after.attr_at(row, col);
            if (attr != last_attr) {
                host::CellStyle style = host::colour_style(static_cast<std::uint8_t>(attr), true);
                // ESC [ fg ; bg m, with ";5" for blink
                bytes += 2 + std::to_string(style.fg < 8 ? 30 + style.fg : 82 + style.fg).size() + 1 +
                         std::to_string(40 + style.bg).size() + (style.blink ? 2 : 0) + 1;
                last_attr = attr;
            }
            bytes += host::cp437_to_utf8(std::string(1, static_cast<char>(after.char_at(row, col)))).size();
        }
    }
    return bytes;
}

// The first frame: a fresh terminal and the whole main screen with the
// primary menu.
void BM_FirstFrame(benchmark::State& state) {
    const TextScreen frame = run_program().frames.at(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        test::CapturedTerminal terminal;
        host::TerminalView view(terminal.colours());
        view.draw(frame);
        bytes = terminal.bytes_sent();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMicrosecond);

// One highlight move in the primary menu, Copy to Dir, and back.
void BM_HighlightMove(benchmark::State& state) {
    ProgramRun run = run_program();
    const TextScreen& copy = run.frames.at(0);
    const TextScreen& dir = run.frames.at(1);
    int changed_cells = 0;
    std::size_t minimal = minimal_bytes(copy, dir, &changed_cells);

    test::CapturedTerminal terminal;
    host::TerminalView view(terminal.colours());
    view.draw(copy);
    std::size_t start = terminal.bytes_sent();
    std::size_t moves = 0;
    for (auto _ : state) {
        view.draw(dir);
        view.draw(copy);
        moves += 2;
    }
    double per_move = static_cast<double>(terminal.bytes_sent() - start) / static_cast<double>(moves);
    state.counters["bytes"] = per_move;
    state.counters["bytes_in_program"] = static_cast<double>(run.frame_bytes.at(1));
    state.counters["minimal_bytes"] = static_cast<double>(minimal);
    state.counters["changed_cells"] = changed_cells;
    state.counters["ratio"] = per_move / static_cast<double>(minimal);
}
BENCHMARK(BM_HighlightMove)->Unit(benchmark::kMicrosecond);

// From the program's start (command line, start-up, main screen) to its
// first frame sent to the terminal, started in a directory of the given
// number of files: the start shows none of them, so 30,000 files should
// cost it little more than none.
void BM_StartToFirstFrame(benchmark::State& state) {
    const StartDirectory start_dir(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Clock::time_point started;
        ProgramRun run = run_program(&started, start_dir.path);
        state.SetIterationTime(std::chrono::duration<double>(run.first_frame_at - started).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->ArgName("files")->Arg(0)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
