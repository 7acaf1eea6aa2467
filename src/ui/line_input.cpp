#include "ui/line_input.h"

#include "platform/terminal/bios_video.h"
#include "ui/keyboard.h"
#include "ui/video.h"

namespace vk {

namespace {

constexpr std::uint8_t BELL = 7;
constexpr std::uint8_t BACKSPACE = 8;

void echo(std::uint8_t ch) { host::dos_console_echo(ch); }

}  // namespace

int line_input(std::string& text, int max_length, char fill) {
    text.clear();
    cursor_show();
    for (;;) {
        const int key = key_read();
        if (key == KEY_ENTER) break;
        if (key == KEY_ESC) {
            text.clear();
            break;
        }
        bool erase = key == KEY_BACKSPACE;
        if (key == 0) {
            const int scan = key_read();
            if (scan != SCAN_LEFT) {
                echo(BELL);
                continue;
            }
            erase = true;
        }
        if (erase) {
            if (text.empty()) {
                echo(BELL);
            } else {
                echo(BACKSPACE);
                echo(static_cast<std::uint8_t>(fill));
                echo(BACKSPACE);
                text.pop_back();
            }
        } else if (key >= 32 && key <= 126 && static_cast<int>(text.size()) < max_length) {
            echo(static_cast<std::uint8_t>(key));
            text += static_cast<char>(key);
        } else {
            echo(BELL);
        }
    }
    cursor_hide();
    return static_cast<int>(text.size());
}

}  // namespace vk
