#define NCURSES_NOMACROS 1
#include "support/captured_terminal.h"

#include <curses.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>

#include "platform/terminal/terminal_view.h"

namespace vk::test {

CapturedTerminal::CapturedTerminal(const char* type, int rows, int cols, bool no_color, const char* locale) {
    if (const char* previous = std::setlocale(LC_CTYPE, nullptr)) previous_locale_ = previous;
    std::setlocale(LC_CTYPE, locale);
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    if (out_ == nullptr || in_ == nullptr) return;
    screen_ = newterm(type, out_, in_);
    if (screen_ == nullptr) return;
    set_term(screen_);
    typeahead(-1);
    resize_term(rows, cols);
    colours_ = host::start_terminal_colours(no_color);
}

CapturedTerminal::~CapturedTerminal() {
    if (screen_ != nullptr) {
        endwin();
        delscreen(screen_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
    if (!previous_locale_.empty()) std::setlocale(LC_CTYPE, previous_locale_.c_str());
}

std::size_t CapturedTerminal::bytes_sent() const {
    std::fflush(out_);
    struct stat info {};
    if (fstat(fileno(out_), &info) != 0) return 0;
    return static_cast<std::size_t>(info.st_size);
}

std::string CapturedTerminal::output() const {
    std::string text(bytes_sent(), '\0');
    ssize_t got = pread(fileno(out_), text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

void CapturedTerminal::resize(int rows, int cols) { resize_term(rows, cols); }

CapturedTerminal::Cell CapturedTerminal::cell(int row, int col) const {
    cchar_t stored{};
    mvwin_wch(stdscr, row, col, &stored);
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = 0;
    short pair = 0;
    getcchar(&stored, text, &attrs, &pair, nullptr);
    return {static_cast<char32_t>(text[0]), static_cast<unsigned long>(attrs & ~A_COLOR), pair};
}

}  // namespace vk::test
