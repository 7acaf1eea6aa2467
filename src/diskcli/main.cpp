#include <iostream>
#include <string>
#include <vector>

#include "diskcli/disk_main.h"
#include "platform/terminal_signals.h"

int main(int argc, char** argv) {
    // The ending signals end the command as a failure does, its unfinished
    // work taken back, with status 128 + the signal.
    vk::host::install_ending_signal_handlers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vk::disk_main(args, std::cout, std::cerr, std::cin);
}
