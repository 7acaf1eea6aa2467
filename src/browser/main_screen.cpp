#include "browser/main_screen.h"

#include <cstdio>

#include "browser/dir_store.h"
#include "settings/globals.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

const char* const OWNERSHIP_NOTICE = "Copyright (c) The Veskarot Team";
static_assert(std::char_traits<char>::length("Copyright (c) The Veskarot Team") <= 34);

namespace {

void put_text_at(int row, int col, const std::string& text, std::uint8_t attr) {
    video_set_cursor(row, col, video_page);
    video_put_string(text, attr, video_page);
}

std::string format(const char* pattern, long value) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

void draw_main_screen() {
    screen_clear();
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "VESKAROT - %s", PROGRAM_VERSION);
    text_buffer = buffer;
    put_text_at(0, 1, text_buffer, hi_text());
    put_text_at(0, 45, OWNERSHIP_NOTICE, hi_text());

    draw_outer_frame(border_normal(), box_types.normal_box);
    draw_menu_panel(border_normal(), box_types.normal_box);
    draw_message_panel(border_normal(), box_types.normal_box);
    draw_work_panel(border_normal(), box_types.normal_box, "");
    draw_info_panel(border_normal(), box_types.normal_box);
    draw_files_panel(border_normal(), box_types.normal_box);

    put_text_at(7, 67, settings.weekday_text, normal_text());
    put_text_at(8, 66, settings.date_text, normal_text());
    std::snprintf(buffer, sizeof buffer, "DOS Ver: %2d.%02d", settings.dos_major, settings.dos_minor);
    text_buffer = buffer;
    put_text_at(9, 65, text_buffer, normal_text());
    put_text_at(11, 69, "Files", normal_text());
    text_buffer = format("Max   : %4ld", static_cast<long>(settings.files_max));
    put_text_at(13, 66, text_buffer, normal_text());
    show_loaded();
    show_drives();
}

void show_loaded() {
    text_buffer = format("Loaded: %4ld", static_cast<long>(dir_store.files_loaded));
    put_text_at(14, 66, text_buffer, normal_text());
}

void show_drives() {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "MSDOS Drive: %c", drive_letter(settings.msdos_drive));
    put_text_at(17, 65, buffer, normal_text());
    std::snprintf(buffer, sizeof buffer, "COCO  Drive: %c", drive_letter(settings.coco_drive));
    put_text_at(19, 65, buffer, normal_text());
}

}  // namespace vk
