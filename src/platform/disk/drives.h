// The drive table: which medium each drive letter A to I holds for the whole
// run. A directory is an MS-DOS drive whose root it is; any other path is a
// COCO diskette image (it need not exist yet), or one drive of an HDB-DOS
// image when it ends in ":N" or ":N+OFFSET"; nothing is an empty drive.
#pragma once

#include <string>

#include "platform/disk/hdb_drives.h"

namespace vk::host {

constexpr int DRIVE_COUNT = 9;  // A to I

enum class DriveKind { Empty, Directory, Image };

struct DriveMount {
    DriveKind kind = DriveKind::Empty;
    std::string path;              // the directory or the image file
    int hdb_drive = -1;            // the HDB-DOS drive named, -1 for none
    long long offset_sectors = 0;  // and the offset of its drive 0
    ImageName image_name() const { return ImageName{path, hdb_drive, offset_sectors}; }
    // Whether name is the image (or drive) mounted, without making a copy of it.
    bool holds(const ImageName& name) const {
        return name.hdb_drive == hdb_drive && name.offset_sectors == offset_sectors && name.path == path;
    }
};

// Called before the table changes (a reset or a mount): what uses the
// drives lets go of what it holds of the old ones. One hook; nullptr: none.
using DriveChangeHook = void (*)();
void set_drive_change_hook(DriveChangeHook hook);

// Empties the table, then makes A: the MS-DOS drive rooted at start_dir.
void reset_drives(const std::string& start_dir);
// Mounts path on drive (0 = A): a directory when path is an existing
// directory, else an image, or the HDB-DOS drive its end names (see
// parse_image_name). Returns "", or parse_image_name's message, the drive
// then being left as it was.
std::string mount_drive(int drive, const std::string& path);
// Mounts the image (or the HDB-DOS drive) name names on drive.
void mount_image(int drive, const ImageName& name);
const DriveMount& drive_mount(int drive);
// The bytes of its file that the image mounted on drive is, by the file's
// size at this moment (a missing file has none).
ImageWindow drive_image_window(int drive);

// Parses "L=PATH" of --drive. Returns "" and fills drive/path, or a message.
std::string parse_drive_option(const std::string& text, int& drive, std::string& path);

}  // namespace vk::host
