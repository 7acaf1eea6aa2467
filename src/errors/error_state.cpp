#include "errors/error_state.h"

namespace vk {

RecoveryState recovery_state;

ErrorState error_state;

void abort_to_menu(int code) {
    error_state.error_code = code;
    throw AbortToMenu{code};
}

void raise_error(ErrorType type, Phrase phrase, int code) {
    error_state.error_type = type;
    error_state.phrase = phrase;
    abort_to_menu(code);
}

void raise_program_error(Phrase phrase, ProgramError code) { raise_error(ERROR_PROGRAM, phrase, code); }

void reset_error_state() {
    error_state = ErrorState{};
    recovery_state = {};
}

}  // namespace vk
