// The real console: the terminal the program runs in, driven through
// ncursesw. It shows the text-screen model, reads keys as the PC delivers
// them, and puts the terminal back as it found it on every way out.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal/console.h"

namespace vk::host {

// The terminal console on standard input and output. open() checks the
// terminal, installs the handlers that restore it on every way out (ending
// and crash signals, an uncaught exception, exit) and enters program mode;
// close(), or the console's destruction, restores it.
std::unique_ptr<Console> make_terminal_console();

// The refusal open() gives, or "" when the terminal will do: both standard
// input and output must be terminals of at least 80 x 25.
std::string terminal_refusal(bool stdin_is_terminal, bool stdout_is_terminal, int rows, int cols);

// What the terminal's description (terminfo) says about the two things the
// screen cannot do without: putting the cursor on any cell, and clearing.
struct TerminalDescription {
    bool found = false;
    bool addresses_cursor = false;
    bool clears_screen = false;
};

// Looks up the description of a terminal type; leaves ncurses' current
// terminal as it was.
TerminalDescription describe_terminal(const std::string& type);

// The refusal for a terminal type (nullptr: TERM is not set), or "" when
// its description can show the screen.
std::string terminal_type_refusal(const char* type, const TerminalDescription& description);

}  // namespace vk::host
