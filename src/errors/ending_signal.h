// A request from the host to end the program (a signal, recorded by the
// platform's handler). The running operation ends through abort_to_menu at
// its next diskette or DOS call or key read, so that the recovery takes back
// what it was writing; the primary loop then ends the program.
#pragma once

namespace vk {

// Ends the running operation (program error PE_ENDED_BY_SIGNAL) when the
// program has been told to end. Never raises while an abandoned operation
// unwinds.
void abort_on_ending_signal();
// Whether the program has been told to end, and the exit status that gives
// (128 + the signal).
bool ending_requested();
int ending_exit_status();

}  // namespace vk
