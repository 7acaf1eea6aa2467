#include "platform/disk/drives.h"

#include <array>

#include "platform/base/host_paths.h"

namespace vk::host {

namespace {

std::array<DriveMount, DRIVE_COUNT> drive_table;
const DriveMount no_drive;

// Run before the table changes (set by the disk images room, which closes
// the images the running operation holds open).
DriveChangeHook drive_change_hook = nullptr;

void drives_changing() {
    if (drive_change_hook != nullptr) drive_change_hook();
}

}  // namespace

void set_drive_change_hook(DriveChangeHook hook) { drive_change_hook = hook; }

void reset_drives(const std::string& start_dir) {
    drives_changing();
    drive_table.fill(DriveMount{});
    drive_table[0] = DriveMount{DriveKind::Directory, absolute_path(start_dir)};
}

// A diskette put in a drive ends what the running operation had open.
std::string mount_drive(int drive, const std::string& path) {
    if (drive < 0 || drive >= DRIVE_COUNT) return "";
    drives_changing();
    if (is_directory(path)) {
        drive_table[static_cast<std::size_t>(drive)] = DriveMount{DriveKind::Directory, absolute_path(path)};
        return "";
    }
    ImageName name;
    if (std::string error = parse_image_name(path, name); !error.empty()) return error;
    mount_image(drive, name);
    return "";
}

void mount_image(int drive, const ImageName& name) {
    if (drive < 0 || drive >= DRIVE_COUNT) return;
    drives_changing();
    drive_table[static_cast<std::size_t>(drive)] =
        DriveMount{DriveKind::Image, absolute_path(name.path), name.hdb_drive, name.offset_sectors};
}

const DriveMount& drive_mount(int drive) {
    if (drive < 0 || drive >= DRIVE_COUNT) return no_drive;
    return drive_table[static_cast<std::size_t>(drive)];
}

ImageWindow drive_image_window(int drive) { return image_window_now(drive_mount(drive).image_name()); }

std::string parse_drive_option(const std::string& text, int& drive, std::string& path) {
    if (text.size() < 2 || text[1] != '=') {
        return "--drive " + text + ": expected L=PATH, with L a drive letter A to I";
    }
    const char letter = text[0];
    int number = -1;
    if (letter >= 'A' && letter <= 'I') number = letter - 'A';
    if (letter >= 'a' && letter <= 'i') number = letter - 'a';
    if (number < 0) {
        return "--drive " + text + ": the drive letter must be A to I";
    }
    if (text.size() == 2) {
        return "--drive " + text + ": the path is empty";
    }
    drive = number;
    path = text.substr(2);
    return "";
}

}  // namespace vk::host
