// The standard printer as the print writes to it: text mode, so the host
// sends a CR before every LF. A printer fault ends the print as a critical
// error. The host takes the bytes in blocks; while the printer is behind, the
// print waits for it here with the keyboard polled, so that ESC ends a print
// to a printer that stopped taking them.
#pragma once

#include <string_view>

namespace vk {

void printer_write(std::string_view text);
void printer_write_byte(char byte);
// Waits while the printer is a block or more behind; false when ESC was
// pressed meanwhile (the print is to end).
bool printer_keep_up();
// Ends the job. After ESC ended the print (aborted), the printer gets what
// it takes at once and nothing is waited for; otherwise the job ends once
// the printer has taken everything, and ESC meanwhile abandons it.
void printer_end_job(bool aborted);

}  // namespace vk
