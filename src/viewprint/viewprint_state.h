// The program-wide state of the view and the print.
#pragma once

namespace vk {

// The dump line, the view cursor, the view pace and the print's batch back
// at their start.
void reset_viewprint_state();

}  // namespace vk
