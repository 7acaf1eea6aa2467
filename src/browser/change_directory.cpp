#include "browser/change_directory.h"

#include <cctype>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/dos_helpers.h"
#include "ui/line_input.h"
#include "ui/video.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int NEW_DIR_LENGTH = 64;
constexpr int NEW_DIR_FIELD_CELLS = 65;

// Shows the current directory and reads the new one into text_buffer,
// upper-cased, in a window of its own.
void ask_new_directory() {
    const bool opened = window_open(7, 1, 10, 80, border_selected(), box_types.selected_box);
    if (opened) ++recovery_state.open_window_count;
    window_goto(1, 1);
    text_buffer = "Current Dir: " + settings.current_dir;
    video_put_string(text_buffer, normal_text(), video_page);
    window_goto(2, 5);
    video_put_string("New Dir:", hi_text(), video_page);
    // The field's cells take hi_text; the text starts one column in.
    video_put_char(' ', hi_text(), NEW_DIR_FIELD_CELLS, video_page);
    line_input(text_buffer, NEW_DIR_LENGTH, ' ');
    for (char& c : text_buffer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (opened) {
        window_close();
        --recovery_state.open_window_count;
    }
}

}  // namespace

int change_directory(int from_options) {
    ask_new_directory();
    if (text_buffer.empty()) return 0;
    // Whatever drive was typed, the change is made on the MS-DOS drive.
    if (text_buffer.size() > 1 && text_buffer[1] == ':') text_buffer[0] = drive_letter(settings.msdos_drive);
    const int status = host::dos_change_directory(text_buffer);
    if (status != 0) raise_error(ERROR_MSDOS, PH_CHDIR, status);
    settings.current_dir = get_current_directory();
    show_msdos_directory();
    if (from_options == 1) draw_page(1);
    return 1;
}

}  // namespace vk
