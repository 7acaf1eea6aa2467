#include <algorithm>
#include <string>

#include "cocodisk/coco_format.h"
#include "cocofs/disk_granules.h"
#include "diskcli/disk_command.h"
#include "errors/error_state.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"
#include "settings/globals.h"

namespace vk {

namespace {

// The value of a numeric option, one of allowed; 0 when it is absent.
int choice_of(const CommandArgs& args, const std::string& option, std::initializer_list<int> allowed) {
    if (!args.has(option)) return 0;
    const std::string& text = args.options.at(option);
    for (const int value : allowed) {
        if (text == std::to_string(value)) return value;
    }
    std::string words;
    for (const int value : allowed) words += (words.empty() ? "" : ", ") + std::to_string(value);
    usage_error(option + " takes " + words);
}

// The fewest of the usual tracks (35, 40, 80) that hold granules granules.
int tracks_holding(int granules) {
    for (const int tracks : {COCO_TRACKS, 40}) {
        if (tracks >= tracks_for_granules(granules)) return tracks;
    }
    return 80;
}

}  // namespace

// The options give the tracks, sides and granules; what they leave open an
// existing image keeps (at least the tracks its granules lie on) and a new
// one takes from the Disk BASIC format. An image asked for other tracks or
// sides than it holds is made afresh in its own format, and its granule
// table has the granules asked for (68 unless asked).
int format_command(const CommandArgs& args) {
    const int tracks = choice_of(args, "--tracks", {35, 40, 80});
    const int sides = choice_of(args, "--sides", {1, 2});
    const int asked_granules = choice_of(args, "--granules", {68, 78, 156, 158});
    const int granules = asked_granules != 0 ? asked_granules : GRANULE_COUNT;
    const int needed_tracks = tracks_holding(granules);
    if (tracks != 0 && tracks < needed_tracks) {
        usage_error("--granules " + std::to_string(granules) + " needs " + std::to_string(needed_tracks) + " tracks");
    }
    if (host::drive_image_window(settings.coco_drive).is_drive() &&
        (tracks > COCO_TRACKS || sides > 1 || granules > GRANULE_COUNT)) {
        usage_error("an HDB-DOS drive has 35 tracks on one side and 68 granules");
    }
    host::DiskMedia media = COCO_MEDIA;
    if (host::DiskMedia held; host::bios_disk_read_media(settings.coco_drive, held) == host::DISK_OK) media = held;
    media.tracks = tracks != 0 ? tracks : std::max(media.tracks, needed_tracks);
    if (sides != 0) media.sides = sides;
    const int status = format_coco_tracks(settings.coco_drive, nullptr, &media, granules);
    if (status != 0) raise_error(ERROR_BIOS, PH_NONE, status);
    return DISK_OK_STATUS;
}

}  // namespace vk
