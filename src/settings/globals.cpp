#include "settings/globals.h"

namespace vk {

int msdos_drive = 0;
int coco_drive = 1;
bool quit_requested = false;
int primary_selection = 0;
bool first_start = true;
bool config_loaded = false;
bool colour_enabled = false;
int dos_major = 0;
int dos_minor = 0;
int video_mode = 0;
std::uint16_t video_segment = 0;
unsigned files_max = 0;
long store_bytes = 0;
std::string current_dir;
std::string weekday_text;
std::string date_text;

std::string msdos_path(const std::string& name) {
    std::string path = current_dir;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += name;
    return path;
}

void reset_app_globals() {
    msdos_drive = 0;
    coco_drive = 1;
    quit_requested = false;
    primary_selection = 0;
    first_start = true;
    config_loaded = false;
    colour_enabled = false;
    dos_major = 0;
    dos_minor = 0;
    video_mode = 0;
    video_segment = 0;
    files_max = 0;
    store_bytes = 0;
    current_dir.clear();
    weekday_text.clear();
    date_text.clear();
}

}  // namespace vk
