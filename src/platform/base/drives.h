// The drive table: which medium each drive letter A to I holds for the whole
// run. A directory is an MS-DOS drive whose root it is; any other path is a
// COCO diskette image (it need not exist yet); nothing is an empty drive.
#pragma once

#include <filesystem>
#include <string>

namespace vk::host {

constexpr int DRIVE_COUNT = 9;  // A to I

enum class DriveKind { Empty, Directory, Image };

struct DriveMount {
    DriveKind kind = DriveKind::Empty;
    std::filesystem::path path;
};

// Called before the table changes (a reset or a mount): what uses the
// drives lets go of what it holds of the old ones. One hook; nullptr: none.
using DriveChangeHook = void (*)();
void set_drive_change_hook(DriveChangeHook hook);

// Empties the table, then makes A: the MS-DOS drive rooted at start_dir.
void reset_drives(const std::filesystem::path& start_dir);
// Mounts path on drive (0 = A): a directory when path is an existing
// directory, else an image.
void mount_drive(int drive, const std::filesystem::path& path);
const DriveMount& drive_mount(int drive);

// Parses "L=PATH" of --drive. Returns "" and fills drive/path, or a message.
std::string parse_drive_option(const std::string& text, int& drive, std::string& path);

}  // namespace vk::host
