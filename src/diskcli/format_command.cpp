#include <algorithm>
#include <string>

#include "settings/globals.h"
#include "cocodisk/coco_format.h"
#include "cocofs/granule_table.h"
#include "diskcli/disk_command.h"
#include "errors/error_state.h"
#include "platform/disk/bios_disk.h"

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

}  // namespace

// The options give the tracks and sides; what they leave open an existing
// image keeps (at least the 35 tracks the file system lies on) and a new
// one takes from the Disk BASIC format. An image asked for other tracks or
// sides than it holds is made afresh in its own format. On more than 35
// tracks the granule table ends after granule 67 as Disk BASIC's own
// format ends it, so that no tool counts the further tracks as free
// granules.
int format_command(const CommandArgs& args) {
    const int tracks = choice_of(args, "--tracks", {35, 40, 80});
    const int sides = choice_of(args, "--sides", {1, 2});
    host::DiskMedia media = COCO_MEDIA;
    if (host::DiskMedia held; host::bios_disk_read_media(settings.coco_drive, held) == host::DISK_OK) media = held;
    media.tracks = tracks != 0 ? tracks : std::max(media.tracks, COCO_TRACKS);
    if (sides != 0) media.sides = sides;
    const int status = format_coco_tracks(settings.coco_drive, nullptr, &media);
    if (status != 0) raise_error(ERROR_BIOS, PH_NONE, status);
    if (media.tracks > COCO_TRACKS) close_granule_table_tail();
    return DISK_OK_STATUS;
}

}  // namespace vk
