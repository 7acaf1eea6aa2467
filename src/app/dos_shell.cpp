#include "app/dos_shell.h"

#include "app/startup.h"
#include "browser/dir_store.h"
#include "browser/main_screen.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "ui/dos_helpers.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

std::array<std::uint8_t, host::SCREEN_BYTES> screen_save{};

void dos_shell(int) {
    error_state.operation = OP_SHELL;
    // The store's memory goes back for the child; the next directory
    // function loads it again.
    if (dir_store.store_is_open) store_close();
    const auto comspec = host::dos_getenv("COMSPEC");
    if (!comspec) raise_program_error(PH_NONE, PE_NO_COMSPEC);
    // The released listing must not come back with the saved screen.
    clear_work_area();
    far_copy(host::text_screen().memory.data(), screen_save.data(), screen_save.size());
    screen_clear();
    cursor_show();
    host::console_write("Enter \"EXIT\" to return to VESKAROT.\n");
    // A command processor that cannot be started is not reported: the
    // screen simply comes back.
    host::dos_exec(*comspec);
    app_init();
    cursor_hide();
    far_copy(screen_save.data(), host::text_screen().memory.data(), screen_save.size());
    show_loaded();
}

}  // namespace vk
