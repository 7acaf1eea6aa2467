// What the three pickers share: their window, the blinking marker that
// points at the item being changed, the arrows line and the key loop.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk {

// Opens a picker window (border_selected, box_types.selected_box) and counts it;
// false when it does not fit on the window save stack (nothing opened).
bool picker_window_open(int top, int left, int bottom, int right);
// Closes the picker window and uncounts it.
void picker_window_close();

// Writes text at the interior position (row, col).
void picker_write(int row, int col, std::string_view text, std::uint8_t attr);

// Writes the arrows line at the interior position (row, col) in hi_text.
void write_arrows_line(int row, int col);

// Changes item (1-based) for the upper-cased key; keys that are not the
// picker's change keys do nothing.
using PickerChange = void (*)(int item, int key);

// Runs the keys until ESC: the arrows move the marker over the item rows
// (rows[0] to rows[count - 1], wrapping), other keys go to change with the
// marked item.
void picker_key_loop(const int* rows, int count, PickerChange change);

}  // namespace vk
