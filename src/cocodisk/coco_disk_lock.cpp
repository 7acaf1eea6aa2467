#include "cocodisk/coco_disk_lock.h"

#include "app/globals.h"
#include "errors/error_state.h"

namespace vk {

CocoDiskLock::CocoDiskLock() {
    if (const int status = lock_.acquire(coco_drive)) raise_error(ERROR_BIOS, PH_NONE, status);
}

}  // namespace vk
