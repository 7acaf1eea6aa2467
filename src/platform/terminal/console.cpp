#include "platform/terminal/console.h"

#include <cstdint>
#include <stdexcept>

#include "platform/base/clock.h"
#include "platform/dos/dos.h"

namespace vk::host {

namespace {

// Loops that poll the keyboard show the screen at most this often.
constexpr std::int64_t POLL_PRESENT_INTERVAL_MS = 20;

Console* installed_console = nullptr;
bool presented_since_install = false;
std::int64_t last_present_ms = 0;

// Shows the model on the console and notes when.
void present_now() {
    console().present(text_screen());
    last_present_ms = clock().now_coarse_ms();
    presented_since_install = true;
}

void suspend_console() { console().suspend(); }
void resume_console() { console().resume(); }

}  // namespace

void install_console(Console* console) {
    installed_console = console;
    presented_since_install = false;
    // A program run through DOS gets the terminal while it runs.
    exec_screen = console != nullptr ? ExecScreen{suspend_console, resume_console} : ExecScreen{};
}

Console& console() {
    if (installed_console == nullptr) throw std::logic_error("no console installed");
    return *installed_console;
}

int keyboard_read() {
    present_now();
    return console().read_key();
}

bool keyboard_waiting() {
    if (!presented_since_install || clock().now_coarse_ms() - last_present_ms >= POLL_PRESENT_INTERVAL_MS)
        present_now();
    return console().key_waiting();
}

void console_write(const std::string& text) {
    console().write_console(text);
}

void console_beep() {
    console().beep();
}

}  // namespace vk::host
