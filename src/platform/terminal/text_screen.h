// The PC text screen as memory: 80 x 25 cells of a code page 437 character
// byte and an attribute byte, laid out as at B800:0000, plus the cursor and
// the video mode. Every video service works on this model; the terminal view
// only ever reads it.
#pragma once

#include <array>
#include <cstdint>

namespace vk::host {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_BYTES = SCREEN_ROWS * SCREEN_COLS * 2;

struct TextScreen {
    std::array<std::uint8_t, SCREEN_BYTES> memory{};  // char, attr, char, attr ...
    int cursor_row = 0;
    int cursor_col = 0;
    std::uint8_t cursor_start = 0x06;  // cursor shape start line (0x0F with end 0: hidden)
    std::uint8_t cursor_end = 0x07;
    int video_mode = 3;  // 3 colour text, 7 monochrome
    int active_page = 0;

    std::uint8_t& char_at(int row, int col) { return memory[static_cast<std::size_t>((row * SCREEN_COLS + col) * 2)]; }
    std::uint8_t& attr_at(int row, int col) {
        return memory[static_cast<std::size_t>((row * SCREEN_COLS + col) * 2 + 1)];
    }
    std::uint8_t char_at(int row, int col) const {
        return memory[static_cast<std::size_t>((row * SCREEN_COLS + col) * 2)];
    }
    std::uint8_t attr_at(int row, int col) const {
        return memory[static_cast<std::size_t>((row * SCREEN_COLS + col) * 2 + 1)];
    }
    bool cursor_visible() const { return !(cursor_start & 0x20) && cursor_start <= cursor_end; }
};

// The one text screen of the program.
extern TextScreen the_text_screen;
inline TextScreen& text_screen() { return the_text_screen; }

// Blank screen: every cell a blank in attribute 0x07, cursor home.
void text_screen_reset();

}  // namespace vk::host
