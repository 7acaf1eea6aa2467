#include "errors/ending_signal.h"

#include <exception>

#include "errors/error_state.h"
#include "platform/base/terminal_signals.h"

namespace vk {

void abort_on_ending_signal() {
    if (ending_requested() && std::uncaught_exceptions() == 0) {
        raise_program_error(PH_NONE, PE_ENDED_BY_SIGNAL);
    }
}

bool ending_requested() { return host::ending_signal() != 0; }

int ending_exit_status() { return 128 + host::ending_signal(); }

}  // namespace vk
