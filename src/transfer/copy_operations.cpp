#include "browser/picker.h"
#include "cocodisk/coco_disk_lock.h"
#include "errors/error_state.h"
#include "transfer/copy.h"
#include "transfer/transfer_menus.h"
#include "transfer/wildcard.h"
#include "ui/menu.h"
#include "ui/zones.h"

namespace vk {

void copy_coco_file(int) {
    error_state.operation = OP_COPY;
    work_title = "[ Copy COCO File ]";
    recovery_state.selection_mode = true;
    if (const auto name = pick_coco_file()) {
        if (recovery_state.wildcard_selected) {
            for_each_coco_match(*name, copy_coco_to_msdos, "copied", 0);
        } else {
            copy_coco_to_msdos(*name);
        }
    }
    recovery_state.selection_mode = false;
}

void copy_msdos_file(int) {
    error_state.operation = OP_COPY;
    CocoDiskLock coco_disk_lock;
    recovery_state.selection_mode = true;
    work_title = "[ Copy MSDOS File ]";
    if (const auto name = pick_msdos_file()) {
        const int type = menu_run(coco_type_menu, 0, "[ Select COCO Filetype ]");
        if (type != MENU_ESCAPE) {
            if (recovery_state.wildcard_selected) {
                for_each_msdos_match(*name, type, copy_msdos_to_coco, "copied", 0);
            } else {
                copy_msdos_to_coco(*name, type);
            }
        }
    }
    recovery_state.selection_mode = false;
}

}  // namespace vk
