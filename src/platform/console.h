// The console: the terminal (or a test's fake) that shows the text screen and
// delivers keys as the PC keyboard does. The program never talks to it
// directly; it reads keys and writes DOS console text through the functions
// below, which show the screen model whenever the program waits for a key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace vk::host {

class Console {
public:
    virtual ~Console() = default;
    // Enters program mode. Returns "" on success, else a one-line refusal
    // (too small, not a terminal) and leaves the terminal untouched.
    virtual std::string open() = 0;
    // Restores the terminal; safe to call more than once.
    virtual void close() = 0;
    // Shows the model; sends only what changed since the last call.
    virtual void present(const TextScreen& screen) = 0;
    // Waits for and returns the next key byte as the PC delivers it:
    // ordinary keys as their code, extended keys as 0 and then the scan code.
    virtual int read_key() = 0;
    // Whether a key byte is waiting; never blocks.
    virtual bool key_waiting() = 0;
    virtual void beep() = 0;
    // Text for the DOS console (standard output). While the screen is in
    // program mode the text is held and written once the terminal is restored.
    virtual void write_console(const std::string& text) = 0;
    // Leaves program mode for a child program, and comes back (full redraw).
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Whether the console shows colours (video mode 3) or not (mode 7).
    virtual bool has_colour() const = 0;
    // Whether the polls after an ask that found no key may be answered from
    // a count, as a real terminal's are (its asks cost a system call). A
    // test's console answers every poll itself.
    virtual bool polls_may_be_spaced() const { return false; }
};

// The console in use; installed by the program entry or a test.
void install_console(Console* console);
Console& console();

// Shows the screen, then waits for one key byte.
int keyboard_read();
// Shows the screen at most every 20 ms, then tells whether a key is waiting.
bool keyboard_waiting();

// Polls still to be answered "no key" at the cost of a count: after an ask
// that found none, a console whose polls may be spaced lets the polls of the
// next hundred microseconds or so pass without reading a clock.
extern std::uint32_t keyboard_quiet_polls;
// True, using one of those polls, when a poll needs to ask nothing; a loop
// that polls between any two bytes calls it first and keyboard_waiting only
// when it answers false.
inline bool keyboard_quiet() {
    if (keyboard_quiet_polls == 0) return false;
    --keyboard_quiet_polls;
    return true;
}
// The next poll asks: a loop about to wait (for a printer, a diskette, its
// pace) polls less often than the count was made for.
inline void keyboard_poll_soon() { keyboard_quiet_polls = 0; }
// Brings the terminal up to date with the model when it was last brought up
// to date SCREEN_KEEP_UP_MS ago or more. Long work calls it before each
// diskette or file call and at each progress message, so that the screen
// follows the work on slow media (no timer: the program has one thread);
// fast work pays a coarse clock read. Does nothing without a console.
constexpr std::int64_t SCREEN_KEEP_UP_MS = 50;
void screen_keep_up();
// Writes text on the DOS console.
void console_write(const std::string& text);
void console_beep();

}  // namespace vk::host
