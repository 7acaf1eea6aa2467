// Program-wide settings of the start-up and the primary loop.
#pragma once

#include <string>

namespace vk {

constexpr const char* DRIVE_LETTERS = "ABCDEFGHI";
constexpr const char* PROGRAM_VERSION = "V2.10";

// The settings of the start-up and the primary loop, each with its value
// at the program's start (settings = {} restores them).
struct Settings {
    int msdos_drive = 0;  // 0 = A
    int coco_drive = 1;   // 1 = B
    bool quit_requested = false;
    int primary_selection = 0;
    bool first_start = true;
    bool config_loaded = false;
    bool colour_enabled = false;
    int dos_major = 0;
    int dos_minor = 0;
    unsigned files_max = 0;
    long store_bytes = 0;
    std::string current_dir;  // "A:\" or "A:\UTIL"
    std::string weekday_text;
    std::string date_text;
};

extern Settings settings;

inline char drive_letter(int drive) { return drive >= 0 && drive < 9 ? DRIVE_LETTERS[drive] : '?'; }

// current_dir, a backslash unless it already ends in one, and name.
std::string msdos_path(const std::string& name);

}  // namespace vk
