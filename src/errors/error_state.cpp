#include "errors/error_state.h"

namespace vk {

ErrorState error_state;
int open_window_count = 0;
bool selection_mode = false;
bool wildcard_selected = false;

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
    open_window_count = 0;
    selection_mode = false;
    wildcard_selected = false;
}

}  // namespace vk
