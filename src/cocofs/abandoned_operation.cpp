#include "cocofs/abandoned_operation.h"

#include "cocodisk/coco_disk_lock.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "platform/dos.h"

namespace vk {

void release_abandoned_operation() {
    recovery_state.selection_mode = false;
    recovery_state.wildcard_selected = false;
    release_coco_disk_lock_after_recovery();
    coco_release_all();
    host::dos_printer_abandon();
}

}  // namespace vk
