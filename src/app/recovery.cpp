#include "app/recovery.h"

#include "cocofs/abandoned_operation.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/dos/dos.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

void show_error() {
    release_abandoned_operation();
    host::dos_printer_abandon();
    while (recovery_state.open_window_count > 0) {
        window_close();
        --recovery_state.open_window_count;
    }
    text_buffer = error_line();
    message_line_clear();
    video_put_string(text_buffer, hi_text(), video_page);
    error_state.phrase = PH_NONE;
}

}  // namespace vk
