// Temporary drive table, enough for the diskette services and their tests.
// The MS-DOS side's drive table replaces this file.
#include "platform/drives.h"

#include <array>
#include <system_error>

namespace vk::host {

namespace {
std::array<DriveMount, DRIVE_COUNT> drive_table;
const DriveMount no_drive;
}  // namespace

void reset_drives(const std::filesystem::path& start_dir) {
    drive_table = {};
    drive_table[0] = {DriveKind::Directory, start_dir};
}

void mount_drive(int drive, const std::filesystem::path& path) {
    if (drive < 0 || drive >= DRIVE_COUNT) return;
    std::error_code error;
    const bool directory = std::filesystem::is_directory(path, error);
    drive_table[drive] = {directory ? DriveKind::Directory : DriveKind::Image, path};
}

const DriveMount& drive_mount(int drive) {
    if (drive < 0 || drive >= DRIVE_COUNT) return no_drive;
    return drive_table[drive];
}

std::string parse_drive_option(const std::string& text, int& drive, std::string& path) {
    if (text.size() < 3 || text[1] != '=') return "bad drive option";
    const char letter = static_cast<char>(text[0] & ~0x20);
    if (letter < 'A' || letter > 'I') return "bad drive letter";
    drive = letter - 'A';
    path = text.substr(2);
    return "";
}

}  // namespace vk::host
