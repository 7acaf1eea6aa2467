#include "errors/critical_error.h"

#include "errors/error_state.h"

namespace vk {

void critical_error_handler(int dos_code) {
    error_state.error_type = ERROR_CRITICAL;
    abort_to_menu(dos_code + 1);
}

}  // namespace vk
