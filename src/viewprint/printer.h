// The standard printer as the print writes to it: text mode, so the host
// sends a CR before every LF. A printer fault ends the print as a critical
// error. The host takes the bytes in blocks; while the printer is behind, the
// print waits for it here with the keyboard polled, so that ESC abandons a
// printer that stopped taking them.
#pragma once

#include <string_view>

namespace vk {

void printer_write(std::string_view text);
void printer_write_byte(char byte);
// Waits while the printer is a block or more behind. ESC meanwhile abandons
// the job (what the printer did not take is dropped); then false.
bool printer_keep_up();
// Ends the job once the printer has taken everything; ESC meanwhile
// abandons it.
void printer_end_job();

}  // namespace vk
