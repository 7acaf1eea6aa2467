#include "cocofs/coco_side_state.h"

#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "platform/base/terminal_signals.h"
#include "settings/globals.h"

namespace vk {

void reset_coco_side_state() {
    settings = {};
    reset_error_state();
    host::clear_ending_signal();
    reset_cocofs_state();
    reset_diskette_parameters();
}

}  // namespace vk
