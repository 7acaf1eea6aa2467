// The console: the terminal (or a test's fake) that shows the text screen and
// delivers keys as the PC keyboard does. The program never talks to it
// directly; it reads keys and writes DOS console text through the functions
// below, which show the screen model whenever the program waits for a key.
#pragma once

#include <string>

#include "platform/terminal/text_screen.h"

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
};

// The console in use; installed by the program entry or a test.
void install_console(Console* console);
Console& console();

// Shows the screen, then waits for one key byte.
int keyboard_read();
// Shows the screen at most every 20 ms, then tells whether a key is waiting.
bool keyboard_waiting();
// Writes text on the DOS console.
void console_write(const std::string& text);
void console_beep();

}  // namespace vk::host
