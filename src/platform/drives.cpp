#include "platform/drives.h"

#include "platform/disk_operation.h"

#include <array>
#include <system_error>

namespace vk::host {

namespace {

std::array<DriveMount, DRIVE_COUNT> drive_table;
const DriveMount no_drive;

// Later path resolution must not depend on the process working directory,
// so a relative path is made absolute once, when it is mounted.
std::filesystem::path absolute_path(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

}  // namespace

void reset_drives(const std::filesystem::path& start_dir) {
    end_disk_operation();
    drive_table.fill(DriveMount{});
    drive_table[0] = DriveMount{DriveKind::Directory, absolute_path(start_dir)};
}

// A diskette put in a drive ends what the running operation had open.
std::string mount_drive(int drive, const std::filesystem::path& path) {
    if (drive < 0 || drive >= DRIVE_COUNT) return "";
    end_disk_operation();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        drive_table[static_cast<std::size_t>(drive)] = DriveMount{DriveKind::Directory, absolute_path(path)};
        return "";
    }
    ImageName name;
    if (std::string error = parse_image_name(path.string(), name); !error.empty()) return error;
    mount_image(drive, name);
    return "";
}

void mount_image(int drive, const ImageName& name) {
    if (drive < 0 || drive >= DRIVE_COUNT) return;
    end_disk_operation();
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
