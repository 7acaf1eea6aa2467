// What the print and view benchmarks share: a console that costs what the
// terminal costs per poll, a temporary directory, the 1 MB text file they
// read, and the program's host state made fresh on that directory.
#pragma once

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/program_state.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "platform/terminal/input_check_gate.h"
#include "platform/terminal/terminal_view.h"
#include "platform/terminal/text_screen.h"
#include "settings/globals.h"

namespace vk::bench {

constexpr long TEXT_FILE_BYTES = 1024L * 1024L;

// A console with no keys (SPACE when the program waits for one), each
// screen drawn by the terminal view on ncurses' current screen; its polls
// ask an empty pipe whether input waits, as often as the terminal asks its
// own input.
class PollingConsole : public host::Console {
public:
    explicit PollingConsole(host::ColourSupport colours) : view_(colours) {
        if (::pipe(input_) != 0) std::abort();
    }
    ~PollingConsole() override {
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
    bool polls_may_be_spaced() const override { return true; }  // as the terminal's

private:
    host::TerminalView view_;
    int input_[2] = {-1, -1};
    host::InputCheckGate gate_;  // the terminal's own rule for how often to ask
};

// A new temporary directory.
inline std::filesystem::path make_temp_directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veskarot-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// TEXT_FILE_BYTES of 64-column lines ending in CR LF at path.
inline void write_text_file(const std::filesystem::path& path) {
    std::string text;
    while (static_cast<long>(text.size()) < TEXT_FILE_BYTES) {
        text += std::string(62, static_cast<char>('a' + text.size() % 26)) + "\r\n";
    }
    text.resize(static_cast<std::size_t>(TEXT_FILE_BYTES));
    std::ofstream(path, std::ios::binary) << text;
}

// The program as at its start, console installed, A: the directory drive_a
// and current there.
inline void start_program_on(host::Console& console, const std::filesystem::path& drive_a) {
    host::install_console(&console);
    host::reset_drives(drive_a);
    host::reset_dos_services();
    host::text_screen_reset();
    reset_program_state();
    settings.current_dir = "A:\\";
}

}  // namespace vk::bench
