#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "platform/disk/bios_disk.h"
#include "platform/terminal/console.h"
#include "platform/dos/dos.h"
#include "platform/base/drives.h"
#include "platform/terminal/terminal_console.h"

namespace {

// A test aid: VESKAROT_DISK_DELAY_MS slows every diskette call by that many
// milliseconds, so that an end-to-end test can act while a copy runs.
void install_disk_delay() {
    const char* value = std::getenv("VESKAROT_DISK_DELAY_MS");
    const long delay_ms = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
    if (delay_ms <= 0) return;
    vk::host::set_disk_fault_hook([delay_ms](const vk::host::DiskCall&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    vk::host::reset_drives(std::filesystem::current_path());
    vk::host::reset_dos_services();  // the environment, COMSPEC among it
    install_disk_delay();
    auto console = vk::host::make_terminal_console();
    vk::host::install_console(console.get());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vk::program_main(args);
}
