#include "platform/disk/drives.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vk::host {
namespace {

TEST(Drives, ResetMakesAStartDirectoryAndEveryOtherDriveEmpty) {
    test::TempDir dir;
    mount_drive(3, dir.path());
    reset_drives(dir.path());
    EXPECT_EQ(drive_mount(0).kind, DriveKind::Directory);
    EXPECT_EQ(drive_mount(0).path, dir.path());
    for (int drive = 1; drive < DRIVE_COUNT; ++drive) EXPECT_EQ(drive_mount(drive).kind, DriveKind::Empty);
    EXPECT_EQ(drive_mount(-1).kind, DriveKind::Empty);
    EXPECT_EQ(drive_mount(DRIVE_COUNT).kind, DriveKind::Empty);
}

TEST(Drives, ADirectoryIsAnMsdosDriveAnythingElseAnImage) {
    test::TempDir dir;
    reset_drives(dir.path());
    const auto image = dir.write("disk.dsk", "x");
    mount_drive(1, image);
    mount_drive(2, dir.path() / "new.dsk");  // Format creates it later
    mount_drive(3, dir.path() / "sub" / "..");
    EXPECT_EQ(drive_mount(1).kind, DriveKind::Image);
    EXPECT_EQ(drive_mount(1).path, image);
    EXPECT_EQ(drive_mount(2).kind, DriveKind::Image);
    EXPECT_EQ(drive_mount(3).kind, DriveKind::Image);  // "sub" does not exist
    mount_drive(4, dir.path() / ".");
    EXPECT_EQ(drive_mount(4).kind, DriveKind::Directory);
    reset_drives(dir.path());
}

TEST(Drives, RelativePathsAreMadeAbsoluteWhenMounted) {
    test::TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    reset_drives(".");
    mount_drive(1, "image.dsk");
    std::filesystem::current_path(before);
    EXPECT_EQ(drive_mount(0).path, dir.path());
    EXPECT_EQ(drive_mount(1).path, dir.path() / "image.dsk");
}

TEST(Drives, ParseDriveOption) {
    struct OptionCase {
        const char* text;
        const char* message;
        int drive;
        const char* path;
    };
    const OptionCase cases[] = {
        {"A=/tmp/x", "", 0, "/tmp/x"},
        {"b=disk.dsk", "", 1, "disk.dsk"},
        {"I=a=b", "", 8, "a=b"},
        {"J=/tmp", "--drive J=/tmp: the drive letter must be A to I", -1, ""},
        {"1=/tmp", "--drive 1=/tmp: the drive letter must be A to I", -1, ""},
        {"A=", "--drive A=: the path is empty", -1, ""},
        {"A", "--drive A: expected L=PATH, with L a drive letter A to I", -1, ""},
        {"", "--drive : expected L=PATH, with L a drive letter A to I", -1, ""},
        {"A:/tmp", "--drive A:/tmp: expected L=PATH, with L a drive letter A to I", -1, ""},
    };
    for (const auto& c : cases) {
        int drive = -1;
        std::string path;
        EXPECT_EQ(parse_drive_option(c.text, drive, path), c.message) << c.text;
        EXPECT_EQ(drive, c.drive) << c.text;
        EXPECT_EQ(path, c.path) << c.text;
    }
}

}  // namespace
}  // namespace vk::host
