#include "viewprint/viewprint_state.h"

#include "viewprint/dump_line.h"
#include "viewprint/printer.h"
#include "viewprint/view_render.h"

namespace vk {

void reset_viewprint_state() {
    dump_line_reset();
    reset_view_state();
    printer_start_job();
}

}  // namespace vk
