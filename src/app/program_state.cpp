#include "app/program_state.h"

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "platform/terminal_signals.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/window.h"
#include "ui/zones.h"
#include "viewprint/viewprint_state.h"

namespace vk {

void reset_program_state() {
    settings = {};
    reset_colors();
    reset_error_state();
    host::clear_ending_signal();
    reset_store_state();
    reset_cocofs_state();
    reset_diskette_parameters();
    reset_browser_state();
    reset_window_state();
    text_buffer.clear();
    work_title.clear();
    reset_viewprint_state();
}

}  // namespace vk
