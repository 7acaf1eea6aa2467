// The standard printer as the print writes to it: text mode, so the host
// sends a CR before every LF. A printer fault ends the print as a critical
// error. The print's bytes gather in a batch that goes to DOS a block at a
// time (each byte then costs an append); the host takes them in blocks and
// hands them on without waiting. While the printer is behind, the print
// waits for it here with the keyboard polled, so that ESC ends a print to a
// printer that stopped taking them; a printer that takes nothing for
// PRINTER_STALL_MS has the rest of the print dropped, and the print ends
// with "Printer took nothing, rest of print dropped".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

// The batch goes to DOS once it holds this much.
constexpr std::size_t PRINT_BATCH = 4096;
// How long a printer may take nothing before the rest of the print is dropped.
constexpr int PRINTER_STALL_MS = 3000;

// The bytes the print has made and not yet handed to DOS.
extern std::string printer_batch;

inline void printer_write_byte(char byte) { printer_batch += byte; }
void printer_write(std::string_view text);
// Hands the batch to DOS now.
void printer_hand_over();
// Hands a full batch to DOS, then waits while the printer is a block or
// more behind; false when ESC was pressed meanwhile (the print is to end).
inline bool printer_keep_up();
bool printer_catch_up();
inline bool printer_keep_up() { return printer_batch.size() < PRINT_BATCH || printer_catch_up(); }
// A new job: what an abandoned print left in the batch is forgotten.
void printer_start_job();
// A failure ends the print: the batch joins the job's queue, which the
// recovery hands to the printer as far as it takes it at once.
void printer_keep_for_recovery();
// Ends the job once the printer has taken everything the print made
// (after ESC too: what was made is printed). ESC meanwhile drops the rest
// at once; a printer that takes nothing for PRINTER_STALL_MS has the rest
// dropped and the print ends with the stalled printer's message.
void printer_end_job();

}  // namespace vk
