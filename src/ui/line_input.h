// The one-line text field.
#pragma once

#include <string>

namespace vk {

// Reads at most max_length printable characters at the cursor, echoing them;
// returns the length (0 after ESC or an empty Enter). text receives the text.
int line_input(std::string& text, int max_length, char fill);

}  // namespace vk
