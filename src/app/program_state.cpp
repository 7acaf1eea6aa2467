#include "app/program_state.h"

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocofs/coco_side_state.h"
#include "ui/colors.h"
#include "ui/window.h"
#include "ui/zones.h"
#include "viewprint/viewprint_state.h"

namespace vk {

void reset_program_state() {
    reset_coco_side_state();
    reset_colors();
    reset_store_state();
    reset_browser_state();
    reset_window_state();
    text_buffer.clear();
    work_title.clear();
    reset_viewprint_state();
}

}  // namespace vk
