// The standard printer as the print writes to it: text mode, so the host
// sends a CR before every LF. A printer fault ends the print as a critical
// error.
#pragma once

#include <string_view>

namespace vk {

void printer_write(std::string_view text);
void printer_write_byte(char byte);

}  // namespace vk
