// The reset of the program-wide state the COCO side's work uses.
#pragma once

namespace vk {

// Puts the settings, the error state, a noted ending signal, the COCO file
// system's state and the diskette parameters back to their start: what a
// run of veskarot-disk begins with, and part of the full-screen program's
// reset.
void reset_coco_side_state();

}  // namespace vk
