// An ncurses screen that writes into a temporary file instead of a terminal,
// so that tests and benchmarks can see and count what the terminal view sends.
// While it lives it is ncurses' current screen.
#pragma once

#include <cstdio>
#include <string>

#include "platform/terminal/terminal_colors.h"

struct screen;

namespace vk::test {

class CapturedTerminal {
public:
    // A terminal of the given terminfo type and size, colours started, in
    // the given character-type locale (the one before comes back at the end).
    explicit CapturedTerminal(const char* type = "xterm-256color", int rows = 25, int cols = 80, bool no_color = false,
                              const char* locale = "C.UTF-8");
    ~CapturedTerminal();
    CapturedTerminal(const CapturedTerminal&) = delete;
    CapturedTerminal& operator=(const CapturedTerminal&) = delete;

    bool ok() const { return screen_ != nullptr; }
    const host::ColourSupport& colours() const { return colours_; }
    // Everything sent so far, and its length.
    std::string output() const;
    std::size_t bytes_sent() const;
    // The terminal changes size (as after SIGWINCH).
    void resize(int rows, int cols);

    // What ncurses holds for a cell (the view's result): the character,
    // its attributes (A_BOLD ...) and its colour pair.
    struct Cell {
        char32_t ch = 0;
        unsigned long attrs = 0;
        int pair = 0;
    };
    Cell cell(int row, int col) const;

private:
    struct screen* screen_ = nullptr;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    host::ColourSupport colours_;
    std::string previous_locale_;
};

}  // namespace vk::test
