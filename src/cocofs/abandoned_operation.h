// What an operation that ended through abort_to_menu still holds.
#pragma once

namespace vk {

// Releases it: the selection flags, the image lock (the COCO diskette
// rolled back first to where the operation began or last committed), the
// COCO files left open and a printer job. Both programs call it where they
// catch the abort.
void release_abandoned_operation();

}  // namespace vk
