#include <cstdio>

#include "cocodisk/coco_disk_lock.h"
#include "cocodisk/coco_format.h"
#include "errors/error_state.h"
#include "platform/console.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

namespace {

// Phrase of a failed track: none of the phrases names formatting, so the
// message ends with the status text.
constexpr Phrase FORMAT_FAILURE_PHRASE = PH_NONE;

constexpr std::uint8_t CLEAR_ATTRIBUTE = 0x07;

void show_format_progress(int drive, int track) {
    char line[64];
    std::snprintf(line, sizeof line, "Formating COCO disk in drive %c:, track %d", drive_letter(drive), track);
    centre_text(2, line, normal_text(), video_page);
    host::screen_keep_up();
}

}  // namespace

void format_coco_diskette(int) {
    error_state.operation = OP_FORMAT;
    error_state.phrase = PH_NONE;
    CocoDiskLock coco_disk_lock;
    video_scroll(2, 1, 3, 78, 0, CLEAR_ATTRIBUTE);
    const int status = format_coco_tracks(settings.coco_drive, show_format_progress);
    if (status != 0) raise_error(ERROR_BIOS, FORMAT_FAILURE_PHRASE, status);
    commit_coco_disk();
}

}  // namespace vk
