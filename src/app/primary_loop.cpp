#include "app/menu_tables.h"
#include "app/recovery.h"
#include "app/startup.h"
#include "browser/browser_menus.h"
#include "errors/ending_signal.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "ui/menu_loop.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

namespace {

// One pass of the primary menu: run it and dispatch the chosen item.
void primary_menu_pass() {
    settings.primary_selection = menu_run(primary_menu, settings.primary_selection, "[ Primary Menu ]");
    if (settings.primary_selection < 0) {
        const int answer = menu_run(terminate_menu, 0, "[ Terminate VESKAROT ]");
        if (answer == 0) {
            settings.quit_requested = true;
        } else {
            settings.primary_selection = 0;
        }
        return;
    }
    const MenuItem& item = primary_menu[settings.primary_selection];
    if (item.handler != nullptr) {
        item.handler(settings.primary_selection);
    } else {
        report_not_implemented();
    }
}

}  // namespace

void primary_loop() {
    int code = 0;
    for (;;) {
        try {
            if (code != 0) show_error();
            code = 0;
            settings.primary_selection = 0;
            // Told to end: the operation has ended through the recovery, and
            // the program ends now.
            while (!settings.quit_requested && !ending_requested()) primary_menu_pass();
            return;
        } catch (const AbortToMenu& abort) {
            code = abort.code;
        }
    }
}

void copy_menu(int) { run_sub_menu(copy_side_menu, "[ Copy File Menu ]", {.pass_selection = true}); }
void directory_menu(int) {
    run_sub_menu(directory_side_menu, "[ Directory Menu ]",
                 {.operation = OP_DIRECTORY, .work_title = "[ File Directory ]"});
}
void erase_menu(int) { run_sub_menu(erase_side_menu, "[ Erase File Menu ]"); }
void format_menu(int) {
    run_sub_menu(format_menu_table, "[ Format Diskette Menu ]", {.pass_selection = true, .unimplemented_ends = true});
}

}  // namespace vk
