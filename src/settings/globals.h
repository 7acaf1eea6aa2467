// Program-wide settings of the start-up and the primary loop.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

constexpr const char* DRIVE_LETTERS = "ABCDEFGHI";
constexpr const char* PROGRAM_VERSION = "V2.10";

extern int msdos_drive;   // 0 = A
extern int coco_drive;    // 1 = B
extern bool quit_requested;
extern int primary_selection;
extern bool first_start;
extern bool config_loaded;
extern bool colour_enabled;
extern int dos_major, dos_minor;
extern int video_mode;
extern std::uint16_t video_segment;
extern unsigned files_max;
extern long store_bytes;
extern std::string current_dir;   // "A:\" or "A:\UTIL"
extern std::string weekday_text;
extern std::string date_text;

inline char drive_letter(int drive) {
    return drive >= 0 && drive < 9 ? DRIVE_LETTERS[drive] : '?';
}

// current_dir, a backslash unless it already ends in one, and name.
std::string msdos_path(const std::string& name);

void reset_app_globals();

}  // namespace vk
