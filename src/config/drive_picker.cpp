#include "browser/main_screen.h"
#include "config/picker_loop.h"
#include "config/pickers.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int COCO_ITEM_ROW = 2;
constexpr int MSDOS_ITEM_ROW = 4;
constexpr int LETTER_COL = 20;
// The picker offers drives A to E.
constexpr int LAST_PICKED_DRIVE = 4;

void write_letter(int row, int drive) {
    window_goto(row, LETTER_COL);
    video_put_char(static_cast<std::uint8_t>(drive_letter(drive)), hi_text(), 1, video_page);
}

// The next drive after drive that is not other.
int next_drive(int drive, int other) {
    ++drive;
    if (drive == other) ++drive;
    if (drive > LAST_PICKED_DRIVE) drive = 0;
    if (drive == other) ++drive;
    return drive;
}

void change_drive(int item, int key) {
    if (key != ' ') return;
    if (item == 1) {
        settings.coco_drive = next_drive(settings.coco_drive, settings.msdos_drive);
        write_letter(COCO_ITEM_ROW, settings.coco_drive);
    } else {
        settings.msdos_drive = next_drive(settings.msdos_drive, settings.coco_drive);
        write_letter(MSDOS_ITEM_ROW, settings.msdos_drive);
    }
}

}  // namespace

void drive_picker() {
    if (!picker_window_open(8, 27, 17, 54)) return;
    write_letter(COCO_ITEM_ROW, settings.coco_drive);
    write_letter(MSDOS_ITEM_ROW, settings.msdos_drive);
    picker_write(COCO_ITEM_ROW, 7, "COCO Drive:  ", normal_text());
    picker_write(MSDOS_ITEM_ROW, 7, "MSDOS Drive: ", normal_text());
    picker_write(7, 5, "SPACE = Next Drive", hi_text());
    write_arrows_line(8, 2);
    const int rows[] = {COCO_ITEM_ROW, MSDOS_ITEM_ROW};
    picker_key_loop(rows, 2, change_drive);
    picker_window_close();
    show_drives();
}

}  // namespace vk
