// The program-wide state made fresh for one test or one fuzz input, and the
// host objects it installed taken back.
#pragma once

#include <filesystem>

#include "platform/base/clock.h"
#include "platform/terminal/console.h"

namespace vk::test {

// Installs console and clock, resets the drive table (A: is msdos), the DOS
// and diskette services and the screen model, then the program's own state
// (reset_program_state), as at the start of a run.
void fresh_program_state(host::Console& console, host::Clock& clock, const std::filesystem::path& msdos);

// Takes back what fresh_program_state installed: no console, the real
// clock, and no request to end left for what runs next.
void uninstall_test_hosts();

}  // namespace vk::test
