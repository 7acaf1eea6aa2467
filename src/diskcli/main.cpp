#include <unistd.h>

#include <string>
#include <vector>

#include "diskcli/disk_main.h"
#include "diskcli/disk_streams.h"
#include "platform/base/terminal_signals.h"

int main(int argc, char** argv) {
    // The ending signals end the command as a failure does, its unfinished
    // work taken back, with status 128 + the signal.
    vk::host::install_ending_signal_handlers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    vk::FdTextOut out(STDOUT_FILENO);
    vk::FdTextOut err(STDERR_FILENO, &out);
    vk::FdTextIn in(STDIN_FILENO);
    const int status = vk::disk_main(args, out, err, in);
    (void)out.flush();
    return status;
}
