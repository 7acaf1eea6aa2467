#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_console.h"

int main(int argc, char** argv) {
    vk::host::reset_drives(std::filesystem::current_path());
    vk::host::reset_dos_services();  // the environment, COMSPEC among it
    auto console = vk::host::make_terminal_console();
    vk::host::install_console(console.get());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vk::program_main(args);
}
