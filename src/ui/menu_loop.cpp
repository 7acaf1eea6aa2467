#include "ui/menu_loop.h"

#include "errors/error_state.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

void report_not_implemented() {
    message_line_clear();
    video_put_string("Selected function is currently not implemented.", hi_text(), video_page);
}

void run_menu_loop(MenuTable table, const char* title, int argument, Operation operation) {
    int selection = 0;
    for (;;) {
        selection = menu_run(table, selection, title);
        if (selection < 0) return;
        const MenuItem& item = table[selection];
        if (item.handler == nullptr) {
            report_not_implemented();
            continue;
        }
        if (operation != KEEP_OPERATION) error_state.operation = operation;
        item.handler(argument);
    }
}

}  // namespace vk
