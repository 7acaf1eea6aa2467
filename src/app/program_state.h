// The reset of every module's program-wide state.
#pragma once

namespace vk {

// Puts every module's program-wide state back to its start: the program's
// own start and each test and fuzz input.
void reset_program_state();

}  // namespace vk
