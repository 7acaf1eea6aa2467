#include "platform/text_screen.h"

namespace vk::host {

TextScreen the_text_screen;

void text_screen_reset() {
    TextScreen& screen = text_screen();
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        screen.memory[static_cast<std::size_t>(i)] = ' ';
        screen.memory[static_cast<std::size_t>(i + 1)] = 0x07;
    }
    screen.cursor_row = 0;
    screen.cursor_col = 0;
}

}  // namespace vk::host
