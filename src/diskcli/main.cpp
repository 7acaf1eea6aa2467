#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "diskcli/disk_main.h"
#include "diskcli/disk_streams.h"
#include "platform/base/terminal_signals.h"

// What runs when an exception leaves main or a destructor: the tool's own
// in place of the C++ runtime's, which names the exception's type through
// the runtime's demangler. Linked statically, that demangler would be a
// sixth of the tool; here a std::terminate says it in one line and aborts,
// the same in a dynamically linked build.
namespace __gnu_cxx {
// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime's own name, which this definition takes the place of
void __verbose_terminate_handler() {
    static const char text[] = "veskarot-disk: internal error: terminate called\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
    std::abort();
}
}  // namespace __gnu_cxx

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
