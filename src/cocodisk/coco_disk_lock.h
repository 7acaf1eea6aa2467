// Held by each operation that writes the COCO diskette, from its start
// (before it reads the directory it will change) to its end, a failure
// included: a second program writing the same image at that moment is
// refused at once, and this one with it when the other came first.
#pragma once

#include "platform/image_lock.h"

namespace vk {

class CocoDiskLock {
public:
    // Locks the image of coco_drive, or ends the operation with the BIOS
    // error "COCO disk is in use" (status 0xB3).
    CocoDiskLock();

private:
    host::ImageLock lock_;
};

}  // namespace vk
