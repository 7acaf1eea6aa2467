#include "app/recovery.h"

#include "cocodisk/coco_disk_lock.h"
#include "cocofs/coco_file.h"
#include "cocofs/unfinished_files.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/dos.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

void release_abandoned_operation() {
    selection_mode = false;
    wildcard_selected = false;
    coco_take_back_unfinished();
    release_coco_disk_lock_after_recovery();
    coco_release_all();
    host::dos_printer_abandon();
}

void show_error() {
    release_abandoned_operation();
    while (open_window_count > 0) {
        window_close();
        --open_window_count;
    }
    text_buffer = error_line();
    message_line_clear();
    video_put_string(text_buffer, hi_text(), video_page);
    error_state.phrase = PH_NONE;
}

void critical_error_handler(int dos_code) {
    error_state.error_type = ERROR_CRITICAL;
    abort_to_menu(dos_code + 1);
}

}  // namespace vk
