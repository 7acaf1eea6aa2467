#define NCURSES_NOMACROS 1
#include "platform/terminal/terminal_console.h"

#include <curses.h>
#include <term.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/base/cp437.h"
#include "platform/base/terminal_signals.h"
#include "platform/terminal/input_check_gate.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_view.h"

namespace vk::host {

namespace {

constexpr int IN_FD = STDIN_FILENO;
constexpr int OUT_FD = STDOUT_FILENO;
constexpr std::size_t READ_CHUNK = 256;

std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The terminal's size from the kernel, or nothing when it does not say.
std::optional<winsize> terminal_size(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
    return size;
}

// NO_COLOR set to anything but "" asks for no colours.
bool no_color_requested() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

// A terminfo string capability, or "" when the terminal lacks it.
std::string capability(const char* name) {
    char* value = tigetstr(name);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo answers (char*)-1 for a name that is no string
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

// What endwin sends, prepared for a signal handler: attributes off, cursor
// shown, cursor to the bottom line, alternate screen left.
std::string leave_sequence(int rows) {
    std::string leave = capability("sgr0") + capability("cnorm");
    std::string cup = capability("cup");
    if (!cup.empty()) leave += tiparm(cup.c_str(), std::max(rows - 1, 0), 0);
    return leave + capability("rmcup");
}

class TerminalConsole;
TerminalConsole* open_console = nullptr;  // the console in program mode, for atexit
void close_open_console();

class TerminalConsole : public Console {
public:
    ~TerminalConsole() override { close(); }

    std::string open() override;
    void close() override;
    void present(const TextScreen& screen) override;
    int read_key() override;
    bool key_waiting() override;
    void beep() override;
    void write_console(const std::string& text) override;
    void suspend() override;
    void resume() override;
    bool has_colour() const override { return colours_.colour; }
    bool polls_may_be_spaced() const override { return true; }

private:
    bool in_program_mode() const { return screen_ != nullptr && !suspended_; }
    void setup_modes();
    void arm_restore();
    void wait_for_input(int timeout_ms);
    void read_input();
    void follow_resize();
    void flush_held();

    SCREEN* screen_ = nullptr;
    bool suspended_ = false;
    termios shell_mode_{};
    ColourSupport colours_;
    std::optional<TerminalView> view_;
    TextScreen last_;  // the model as last presented, for redraws
    KeyDecoder decoder_;
    InputCheckGate input_gate_;  // key_waiting asks the terminal at most this often
    std::string held_;           // console text waiting for the terminal's restore
};

void close_open_console() {
    if (open_console != nullptr) open_console->close();
}

std::string TerminalConsole::open() {
    if (screen_ != nullptr) return "";
    bool in_terminal = isatty(IN_FD) == 1;
    bool out_terminal = isatty(OUT_FD) == 1;
    std::optional<winsize> size = out_terminal ? terminal_size(OUT_FD) : std::nullopt;
    std::string refusal = terminal_refusal(in_terminal, out_terminal, size ? size->ws_row : 0, size ? size->ws_col : 0);
    if (in_terminal && out_terminal) {
        // A terminal that cannot show the screen is refused before its size,
        // which means nothing when nothing can be drawn.
        const char* type = std::getenv("TERM");
        std::string type_refusal = terminal_type_refusal(
            type, type != nullptr && type[0] != '\0' ? describe_terminal(type) : TerminalDescription{});
        if (!type_refusal.empty()) return type_refusal;
    }
    if (!refusal.empty()) return refusal;

    std::setlocale(LC_CTYPE, "");
    install_terminal_restore_handlers();
    // The modes put back at the end: without them the shell would get a zeroed terminal.
    if (tcgetattr(IN_FD, &shell_mode_) != 0) return "the terminal's modes cannot be read";
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        const char* type = std::getenv("TERM");
        return std::string("cannot use the terminal type \"") + (type ? type : "") + "\"";
    }
    set_term(screen_);
    setup_modes();
    colours_ = start_terminal_colours(no_color_requested());
    view_.emplace(colours_);
    suspended_ = false;
    arm_restore();
    static bool exit_hook_registered = false;
    if (!exit_hook_registered) {
        std::atexit(close_open_console);
        exit_hook_registered = true;
    }
    open_console = this;
    return "";
}

// Raw input (Ctrl-C, Ctrl-Z and Ctrl-\ are keys), no echo, no translation of
// keys by ncurses (the decoder reads the bytes), no abandoned updates when a
// key arrives during one.
void TerminalConsole::setup_modes() {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    typeahead(-1);
}

void TerminalConsole::arm_restore() { arm_terminal_restore(IN_FD, OUT_FD, shell_mode_, leave_sequence(LINES)); }

void TerminalConsole::close() {
    if (screen_ != nullptr) {
        if (!suspended_) endwin();
        disarm_terminal_restore();
        delscreen(screen_);
        screen_ = nullptr;
        view_.reset();
        suspended_ = false;
        if (open_console == this) open_console = nullptr;
    }
    flush_held();
}

void TerminalConsole::present(const TextScreen& screen) {
    last_ = screen;
    if (!in_program_mode()) return;
    follow_resize();
    view_->draw(screen);
}

// Takes a new size the terminal reported, and draws the whole screen again.
void TerminalConsole::follow_resize() {
    if (!take_resize_request()) return;
    std::optional<winsize> size = terminal_size(OUT_FD);
    if (!size || size->ws_row == 0 || size->ws_col == 0) return;
    resize_term(size->ws_row, size->ws_col);
    view_->invalidate();
    arm_restore();
}

int TerminalConsole::read_key() {
    while (!decoder_.has_key()) {
        // Told to end: the caller sees the request as soon as this returns.
        if (ending_signal() != 0) return 27;
        std::optional<std::int64_t> deadline = decoder_.deadline();
        int timeout = deadline ? static_cast<int>(std::max<std::int64_t>(*deadline - steady_ms(), 0)) : -1;
        wait_for_input(timeout);
        decoder_.tick(steady_ms());
    }
    return decoder_.take_key();
}

bool TerminalConsole::key_waiting() {
    // An unfinished escape sequence is settled by time: look at it every time.
    if (!decoder_.has_key() && (input_gate_.due() || decoder_.deadline())) {
        wait_for_input(0);
        decoder_.tick(steady_ms());
    }
    return decoder_.has_key();
}

// Waits up to timeout_ms (-1: for ever) for input and feeds what came to the
// decoder. A resize while waiting redraws the screen at its new size.
void TerminalConsole::wait_for_input(int timeout_ms) {
    pollfd input{IN_FD, POLLIN, 0};
    int ready = poll(&input, 1, timeout_ms);
    if (ready < 0) {
        if (errno == EINTR && in_program_mode()) {
            follow_resize();
            view_->draw(last_);
        }
        return;
    }
    if (ready > 0) read_input();
}

// Reads what the terminal sent. End of input or a read error means the
// terminal is gone: that is a hang-up.
void TerminalConsole::read_input() {
    char buffer[READ_CHUNK];
    ssize_t got = ::read(IN_FD, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) {
        std::raise(SIGHUP);
        return;
    }
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), steady_ms());
}

void TerminalConsole::beep() {
    if (in_program_mode())
        ::beep();
    else
        write_all(OUT_FD, "\a");
}

// DOS console text is code page 437; the terminal takes UTF-8.
void TerminalConsole::write_console(const std::string& text) {
    std::string utf8 = cp437_to_utf8(text);
    if (in_program_mode())
        held_ += utf8;
    else
        write_all(OUT_FD, utf8);
}

void TerminalConsole::suspend() {
    if (!in_program_mode()) return;
    endwin();
    disarm_terminal_restore();
    suspended_ = true;
    flush_held();
}

void TerminalConsole::resume() {
    if (screen_ == nullptr || !suspended_) return;
    suspended_ = false;
    // The size may have changed while the child ran; the draw repaints all.
    take_resize_request();
    if (std::optional<winsize> size = terminal_size(OUT_FD); size && size->ws_row > 0 && size->ws_col > 0)
        resize_term(size->ws_row, size->ws_col);
    arm_restore();
    view_->invalidate();
    view_->draw(last_);
}

void TerminalConsole::flush_held() {
    if (held_.empty()) return;
    (void)std::fflush(stdout);  // what stdio holds goes first; a terminal that fails shows nothing either way
    write_all(OUT_FD, held_);
    held_.clear();
}

}  // namespace

std::unique_ptr<Console> make_terminal_console() { return std::make_unique<TerminalConsole>(); }

TerminalDescription describe_terminal(const std::string& type) {
    TerminalDescription description;
    TERMINAL* previous = cur_term;
    int status = 0;
    if (setupterm(type.c_str(), OUT_FD, &status) == OK) {
        description.found = true;
        description.addresses_cursor = !capability("cup").empty();
        description.clears_screen = !capability("clear").empty();
    } else {
        // Status 1: a hardcopy terminal, found but unable to address anything.
        description.found = status == 1;
    }
    TERMINAL* looked_up = cur_term;
    if (looked_up != previous) {
        set_curterm(previous);
        del_curterm(looked_up);
    }
    return description;
}

std::string terminal_type_refusal(const char* type, const TerminalDescription& description) {
    if (type == nullptr || type[0] == '\0') return "TERM is not set, so the terminal type is unknown";
    std::string quoted = std::string("\"") + type + "\"";
    if (!description.found) return "the terminal type " + quoted + " is unknown";
    if (!description.addresses_cursor && !description.clears_screen)
        return "the terminal type " + quoted + " cannot place the cursor or clear the screen";
    if (!description.addresses_cursor) return "the terminal type " + quoted + " cannot place the cursor";
    if (!description.clears_screen) return "the terminal type " + quoted + " cannot clear the screen";
    return "";
}

std::string terminal_refusal(bool stdin_is_terminal, bool stdout_is_terminal, int rows, int cols) {
    if (!stdin_is_terminal || !stdout_is_terminal) return "standard input and standard output must be a terminal";
    if (rows < SCREEN_ROWS || cols < SCREEN_COLS)
        return "the terminal is " + std::to_string(cols) + " x " + std::to_string(rows) +
               "; at least 80 x 25 is needed";
    return "";
}

}  // namespace vk::host
