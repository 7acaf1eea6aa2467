// Bordered pop-up windows that restore what they cover, in 1-based screen
// coordinates, on page 0.
#pragma once

#include <array>
#include <cstdint>

#include "ui/colors.h"

namespace vk {

struct Window {
    std::uint8_t top = 1, left = 1, bottom = 25, right = 80;
    std::uint8_t attr = 0x07;
    std::uint8_t box = BOX_NONE;
    std::uint8_t width = 80, height = 25;
    std::uint8_t cursor_row = 1, cursor_col = 1;
    int prev = -1;  // offset of the enclosing window's record on the save stack
};

constexpr int WINDOW_SAVE_BYTES = 4002;

// The save stack: window records and the cells they cover, growing upward
// from bytes[0] to bytes[used - 1].
struct SaveStack {
    std::array<std::uint8_t, WINDOW_SAVE_BYTES> bytes{};
    int used = 0;
};

extern Window current_window;
extern SaveStack save_stack;

void window_reset();
// Forgets every window without touching the screen (program state reset).
void reset_window_state();
// Returns false (and opens nothing) when the window would not fit on the
// save stack.
bool window_open(int top, int left, int bottom, int right, std::uint8_t attr, BoxType box);
void window_close();
void frame_draw(int top, int left, int bottom, int right, std::uint8_t attr, BoxType box);
void window_goto(int row, int col);

}  // namespace vk
