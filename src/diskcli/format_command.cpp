#include <string>

#include "cocodisk/coco_format.h"
#include "diskcli/disk_command.h"
#include "errors/error_state.h"
#include "settings/globals.h"

namespace vk {

namespace {

// The value of a numeric option, one of allowed; fallback when it is absent.
int choice_of(const CommandArgs& args, const std::string& option, std::initializer_list<int> allowed, int fallback) {
    if (!args.has(option)) return fallback;
    const std::string& text = args.options.at(option);
    for (const int value : allowed) {
        if (text == std::to_string(value)) return value;
    }
    std::string words;
    for (const int value : allowed) words += (words.empty() ? "" : ", ") + std::to_string(value);
    usage_error(option + " takes " + words);
}

}  // namespace

int format_command(const CommandArgs& args) {
    const int tracks = choice_of(args, "--tracks", {35, 40, 80}, COCO_TRACKS);
    const int sides = choice_of(args, "--sides", {1, 2}, 1);
    if (tracks != COCO_TRACKS || sides != 1) raise_error(ERROR_PROGRAM, PH_NONE, PE_UNSUPPORTED_GEOMETRY);
    const int status = format_coco_tracks(settings.coco_drive, nullptr);
    if (status != 0) raise_error(ERROR_BIOS, PH_NONE, status);
    return DISK_OK_STATUS;
}

}  // namespace vk
