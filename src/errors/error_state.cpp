#include "errors/error_state.h"

namespace vk {

RecoveryState recovery_state;

ErrorState error_state;

void abort_to_menu(int code) {
    error_state.error_code = code;
    throw AbortToMenu{code};
}

void raise_error(int type, int phrase, int code) {
    error_state.error_type = type;
    error_state.phrase = phrase;
    abort_to_menu(code);
}

void reset_error_state() {
    error_state = ErrorState{};
    recovery_state = {};
}

}  // namespace vk
