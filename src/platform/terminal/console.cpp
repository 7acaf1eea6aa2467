#include "platform/terminal/console.h"

#include <cstdint>
#include <stdexcept>

#include "platform/base/clock.h"
#include "platform/dos/dos.h"
#include "platform/terminal/input_check_gate.h"

namespace vk::host {

namespace {

// Loops that poll the keyboard show the screen at most this often.
constexpr std::int64_t POLL_PRESENT_INTERVAL_MS = 20;

Console* installed_console = nullptr;
bool presented_since_install = false;
std::int64_t last_present_ms = 0;
PollSpacing poll_spacing;

// Shows the model on the console and notes when (now_ms, the time read).
void present_now(std::int64_t now_ms) {
    console().present(text_screen());
    last_present_ms = now_ms;
    presented_since_install = true;
}

void suspend_console() { console().suspend(); }
void resume_console() { console().resume(); }

void keep_terminal_up() {
    if (installed_console == nullptr || !presented_since_install) return;
    const std::int64_t now_ms = clock().now_coarse_ms();
    if (now_ms - last_present_ms >= SCREEN_KEEP_UP_MS) present_now(now_ms);
}

}  // namespace

std::uint32_t keyboard_quiet_polls = 0;

void install_console(Console* console) {
    installed_console = console;
    presented_since_install = false;
    keyboard_quiet_polls = 0;
    poll_spacing.restart();
    // A program run through DOS gets the terminal while it runs.
    exec_screen = console != nullptr ? ExecScreen{suspend_console, resume_console} : ExecScreen{};
    set_screen_keep_up(console != nullptr ? keep_terminal_up : nullptr);
}

Console& console() {
    if (installed_console == nullptr) throw std::logic_error("no console installed");
    return *installed_console;
}

int keyboard_read() {
    present_now(clock().now_ms());
    keyboard_quiet_polls = 0;
    poll_spacing.restart();
    return console().read_key();
}

bool keyboard_waiting() {
    Console& shown = console();
    const std::int64_t now_us = clock().now_us();
    const std::int64_t now_ms = now_us / 1000;
    if (!presented_since_install || now_ms - last_present_ms >= POLL_PRESENT_INTERVAL_MS) present_now(now_ms);
    const bool waiting = shown.key_waiting();
    keyboard_quiet_polls = !waiting && shown.polls_may_be_spaced() ? poll_spacing.next(now_us) : 0;
    return waiting;
}

void console_write(const std::string& text) { console().write_console(text); }

void console_beep() { console().beep(); }

}  // namespace vk::host
