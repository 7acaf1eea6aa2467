#include "support/fresh_state.h"

#include "app/program_state.h"
#include "platform/base/terminal_signals.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/text_screen.h"

namespace vk::test {

void fresh_program_state(host::Console& console, host::Clock& clock, const std::filesystem::path& msdos) {
    host::install_console(&console);
    host::install_clock(&clock);
    host::reset_drives(msdos);
    host::reset_dos_services();
    host::reset_diskette_services();
    host::text_screen_reset();
    reset_program_state();
}

void uninstall_test_hosts() {
    host::clear_ending_signal();
    host::install_console(nullptr);
    host::install_clock(nullptr);
}

}  // namespace vk::test
