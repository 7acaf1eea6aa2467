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

void run_sub_menu(MenuTable table, const char* title, const SubMenuRules& rules) {
    int selection = 0;
    for (;;) {
        selection = menu_run(table, selection, title);
        if (selection < 0) return;
        const MenuItem& item = table[selection];
        if (item.handler == nullptr) {
            if (rules.unimplemented_ends) return;
            report_not_implemented();
            continue;
        }
        if (rules.operation != KEEP_OPERATION) error_state.operation = rules.operation;
        if (rules.work_title != nullptr) work_title = rules.work_title;
        item.handler(rules.pass_selection ? selection : rules.argument);
    }
}

}  // namespace vk
