// HDB-DOS drive images: how a drive is named, which bytes of the file each
// name means, and that the diskette services stay within those bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "cocodisk/coco_format.h"
#include "cocodisk/sector_io.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"
#include "platform/disk/hdb_drives.h"
#include "support/coco_disk.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long DRIVE = host::HDB_DRIVE_BYTES;

TEST(HdbDriveNames, OnlyATrailingDriveNumberNamesADrive) {
    struct NameCase {
        const char* text;
        const char* path;
        int drive;
        long long offset;
        const char* message;
    };
    const NameCase cases[] = {
        {"hd.vhd:3", "hd.vhd", 3, 0, ""},
        {"hd.vhd:0", "hd.vhd", 0, 0, ""},
        {"hd.vhd:255", "hd.vhd", 255, 0, ""},
        {"hd.vhd:007", "hd.vhd", 7, 0, ""},
        {"hd.vhd:3+16", "hd.vhd", 3, 16, ""},
        {"hd.vhd:3+0x10", "hd.vhd", 3, 16, ""},
        {"hd.vhd:0+0X5A000", "hd.vhd", 0, 0x5A000, ""},
        {"hd.vhd:1+4294967295", "hd.vhd", 1, 4294967295LL, ""},
        {"dir:1/hd.vhd:2", "dir:1/hd.vhd", 2, 0, ""},
        {"a:b:4", "a:b", 4, 0, ""},
        // Not a drive: the whole text is the path.
        {"hd.vhd", "hd.vhd", -1, 0, ""},
        {"hd.vhd:", "hd.vhd:", -1, 0, ""},
        {"hd.vhd:x", "hd.vhd:x", -1, 0, ""},
        {"hd.vhd:-1", "hd.vhd:-1", -1, 0, ""},
        {"hd.vhd:+3", "hd.vhd:+3", -1, 0, ""},
        {"hd.vhd:3+", "hd.vhd:3+", -1, 0, ""},
        {"hd.vhd:3+0x", "hd.vhd:3+0x", -1, 0, ""},
        {"hd.vhd:3+0x1G", "hd.vhd:3+0x1G", -1, 0, ""},
        {"hd.vhd:3+1+2", "hd.vhd:3+1+2", -1, 0, ""},
        {"hd.vhd:0x3", "hd.vhd:0x3", -1, 0, ""},
        {"a:3/hd.vhd", "a:3/hd.vhd", -1, 0, ""},
        {":3", ":3", -1, 0, ""},
        // A drive, but none there can be.
        {"hd.vhd:256", "", -1, 0, "the HDB-DOS drive must be 0 to 255"},
        {"hd.vhd:99999999999999999999", "", -1, 0, "the HDB-DOS drive must be 0 to 255"},
        {"hd.vhd:1+4294967296", "", -1, 0, "the HDB-DOS offset is too large"},
        {"hd.vhd:1+0x100000000", "", -1, 0, "the HDB-DOS offset is too large"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.text);
        host::ImageName name;
        EXPECT_EQ(host::parse_image_name(c.text, name), c.message);
        if (*c.message != '\0') continue;
        EXPECT_EQ(name.path, c.path);
        EXPECT_EQ(name.hdb_drive, c.drive);
        EXPECT_EQ(name.offset_sectors, c.offset);
    }
}

TEST(HdbDriveNames, AnExistingFileWhoseWholeNameEndsSoIsThatFile) {
    TempDir dir;
    const fs::path file = dir.write("x:3", "x");
    host::ImageName name;
    ASSERT_EQ(host::parse_image_name(file.string(), name), "");
    EXPECT_EQ(name.path, file);
    EXPECT_EQ(name.hdb_drive, -1);
    ASSERT_EQ(host::parse_image_name(file.string() + ":1", name), "");
    EXPECT_EQ(name.path, file);
    EXPECT_EQ(name.hdb_drive, 1);
    ASSERT_EQ(host::parse_image_name((dir.path() / "y:3").string(), name), "");
    EXPECT_EQ(name.path, dir.path() / "y");
    EXPECT_EQ(name.hdb_drive, 3);

    // Mounted, a drive's image path is made absolute like any other, and a
    // refused name leaves the drive as it was.
    const auto before = fs::current_path();
    fs::current_path(dir.path());
    host::reset_drives(dir.path());
    EXPECT_EQ(host::mount_drive(1, "hd.vhd:4+0x10"), "");
    EXPECT_EQ(host::mount_drive(2, "hd.vhd:300"), "the HDB-DOS drive must be 0 to 255");
    fs::current_path(before);
    EXPECT_EQ(host::drive_mount(1).kind, host::DriveKind::Image);
    EXPECT_EQ(host::drive_mount(1).path, dir.path() / "hd.vhd");
    EXPECT_EQ(host::drive_mount(1).hdb_drive, 4);
    EXPECT_EQ(host::drive_mount(1).offset_sectors, 16);
    EXPECT_EQ(host::drive_mount(2).kind, host::DriveKind::Empty);
}

TEST(HdbDriveNames, WhichBytesANameMeans) {
    struct WindowCase {
        int drive;
        long long offset;
        std::uintmax_t size;
        int window_drive;
        long long base;
        long long length;
    };
    const WindowCase cases[] = {
        {-1, 0, DRIVE, -1, 0, -1},        // one drive is a plain 35-track image
        {-1, 0, 2 * DRIVE, 0, 0, DRIVE},  // two or more: drive 0
        {-1, 0, 10 * DRIVE, 0, 0, DRIVE},
        {-1, 0, 10 * DRIVE + 1, -1, 0, -1},  // no whole number of drives
        {-1, 0, 368640, -1, 0, -1},          // 80 tracks
        {-1, 0, 0, -1, 0, -1},
        {3, 0, 10 * DRIVE, 3, 3 * DRIVE, DRIVE},
        {3, 0, 0, 3, 3 * DRIVE, DRIVE},  // a drive is a drive, held or not
        {1, 16, 10 * DRIVE, 1, DRIVE + 4096, DRIVE},
        {0, 0x5A000, 0, 0, 0x5A000LL * 256, DRIVE},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.drive) + "+" + std::to_string(c.offset) + " in " + std::to_string(c.size));
        const host::ImageWindow window = host::image_window(host::ImageName{"hd.vhd", c.drive, c.offset}, c.size);
        EXPECT_EQ(window.hdb_drive, c.window_drive);
        EXPECT_EQ(window.base, c.base);
        EXPECT_EQ(window.length, c.length);
    }
    // An image another format recognises is that format's, whatever its size.
    TempDir dir;
    const host::ImageName plain{dir.path() / "image", -1, 0};
    Bytes bytes(2 * DRIVE, 0xFF);
    write_file(plain.path, bytes);
    EXPECT_TRUE(host::image_window_now(plain).is_drive());
    const char signature[] = "HXCPICFE";
    std::copy(signature, signature + 8, bytes.begin());
    bytes[9] = 35;
    bytes[10] = 1;
    write_file(plain.path, bytes);
    EXPECT_FALSE(host::image_window_now(plain).is_drive());
    EXPECT_TRUE(host::image_window_now(host::ImageName{plain.path, 1, 0}).is_drive());

    EXPECT_EQ(host::hdb_drives_held(10 * DRIVE, 0), 10);
    EXPECT_EQ(host::hdb_drives_held(10 * DRIVE - 1, 0), 9);
    EXPECT_EQ(host::hdb_drives_held(10 * DRIVE, 16), 9);
    EXPECT_EQ(host::hdb_drives_held(300 * DRIVE, 0), 256);
    EXPECT_EQ(host::hdb_drives_held(4096, 16), 0);
}

// Drive B: is one drive of a test image; the bytes of every other drive are
// a pattern that must stay as it is.
class HdbDriveServices : public CocoDiskTest {
protected:
    void make_image(long drives) {
        write_image(test_pattern(drives * DRIVE, 3));
        before = image_bytes();
    }
    void name(const std::string& suffix) { ASSERT_EQ(host::mount_drive(1, image.string() + suffix), ""); }
    // Every byte outside [base, base + length) is as it was.
    void expect_only_changed(long long base, long long length) const {
        const Bytes now = image_bytes();
        ASSERT_GE(now.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + base, now.begin()));
        if (static_cast<std::size_t>(base + length) < before.size()) {
            EXPECT_TRUE(std::equal(before.begin() + base + length, before.end(), now.begin() + base + length));
        }
    }
    Bytes before;
};

TEST_F(HdbDriveServices, SectorsOfADriveLieInItsOwnBytes) {
    make_image(4);
    struct Where {
        const char* suffix;
        long long base;
    };
    const Where wheres[] = {{"", 0}, {":0", 0}, {":2", 2 * DRIVE}, {":1+0x10", DRIVE + 4096}, {":2+630", 3 * DRIVE}};
    for (const Where& where : wheres) {
        SCOPED_TRACE(where.suffix);
        name(where.suffix);
        host::DiskMedia media;
        ASSERT_EQ(host::bios_disk_read_media(1, media), host::DISK_OK);
        EXPECT_EQ(media.tracks, 35);
        EXPECT_EQ(media.sides, 1);
        Bytes sector(256, 0);
        const long long at = where.base + coco_offset(34, 18);
        ASSERT_EQ(coco_read_sector(1, 0, 34, 18, sector.data()), 0);
        EXPECT_TRUE(std::equal(sector.begin(), sector.end(), before.begin() + at));
        // Nothing of the next drive, nor a second side.
        EXPECT_EQ(coco_read_sector(1, 0, 35, 1, sector.data()), host::DISK_SECTOR_NOT_FOUND);
        EXPECT_EQ(coco_read_sector(1, 1, 0, 1, sector.data()), host::DISK_SECTOR_NOT_FOUND);
        const Bytes pattern = test_pattern(256, 9);
        ASSERT_EQ(coco_write_sector(1, 0, 17, 2, pattern.data()), 0);
        const Bytes now = image_bytes();
        EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), now.begin() + where.base + coco_offset(17, 2)));
        write_image(before);
    }
    ASSERT_EQ(format_coco_tracks(1, nullptr, nullptr), 0);
    expect_only_changed(3 * DRIVE, DRIVE);
    const Bytes formatted = image_bytes();
    EXPECT_EQ(Bytes(formatted.begin() + 3 * DRIVE, formatted.end()), blank_coco_image());
}

TEST_F(HdbDriveServices, ADriveTheImageLacksIsMadeOnlyAtItsEnd) {
    make_image(2);
    Bytes sector(256, 0);
    name(":3");
    EXPECT_EQ(coco_read_sector(1, 0, 0, 1, sector.data()), host::DISK_TIMEOUT);
    EXPECT_EQ(format_coco_tracks(1, nullptr, nullptr), host::DISK_TIMEOUT);  // drive 2 would be a gap
    EXPECT_EQ(image_bytes(), before);

    name(":2");
    EXPECT_EQ(coco_read_sector(1, 0, 0, 1, sector.data()), host::DISK_TIMEOUT);
    ASSERT_EQ(format_coco_tracks(1, nullptr, nullptr), 0);
    EXPECT_EQ(image_bytes().size(), 3u * DRIVE);
    expect_only_changed(2 * DRIVE, DRIVE);

    // A drive the image holds in part reads the tracks it holds and is made
    // whole by a format.
    Bytes part = before;
    part.resize(2 * DRIVE + 20 * 18 * 256 + 100, 0x5A);
    write_image(part);
    before = part;
    host::DiskMedia media;
    ASSERT_EQ(host::bios_disk_read_media(1, media), host::DISK_OK);
    EXPECT_EQ(media.tracks, 20);
    ASSERT_EQ(coco_read_sector(1, 0, 19, 18, sector.data()), 0);
    EXPECT_EQ(sector, Bytes(256, 0x5A));
    EXPECT_EQ(coco_read_sector(1, 0, 20, 1, sector.data()), host::DISK_SECTOR_NOT_FOUND);
    ASSERT_EQ(format_coco_tracks(1, nullptr, nullptr), 0);
    EXPECT_EQ(image_bytes().size(), 3u * DRIVE);
    expect_only_changed(2 * DRIVE, DRIVE);

    // Drive 0 of a missing image is made, in no format but a drive's.
    image = dir.path() / "new.dmk";
    name(":0");
    ASSERT_EQ(format_coco_tracks(1, nullptr, nullptr), 0);
    EXPECT_EQ(image_bytes(), blank_coco_image());
    fs::remove(image);
    name(":1");
    EXPECT_EQ(format_coco_tracks(1, nullptr, nullptr), host::DISK_TIMEOUT);
    EXPECT_FALSE(fs::exists(image));
}

TEST_F(HdbDriveServices, ADriveHasNoOtherTracksOrSides) {
    make_image(3);
    name(":1");
    for (const host::DiskMedia asked : {host::DiskMedia{40, 1}, host::DiskMedia{35, 2}}) {
        EXPECT_EQ(format_coco_tracks(1, nullptr, &asked), host::DISK_SECTOR_NOT_FOUND);
        EXPECT_EQ(image_bytes(), before);
    }
}

// The variant of 512-byte sectors: each sector of drive 0 in one half, or
// in the even or odd bytes, of 512.
Bytes wide_image(const Bytes& drive, std::size_t first, std::size_t step) {
    Bytes wide(2 * drive.size(), 0);
    for (std::size_t i = 0; i < drive.size(); ++i) wide[(i / 256) * 512 + first + (i % 256) * step] = drive[i];
    return wide;
}

TEST_F(HdbDriveServices, TheVariantOf512ByteSectorsIsRefused) {
    Bytes drive = blank_coco_image();
    put_dir_entry(drive, 3, 0, "HELLO   BAS", 0, 5, 100);
    gat_of(drive)[5] = 0xC1;
    struct Layout {
        std::size_t first, step;
    };
    for (const Layout layout : {Layout{0, 1}, Layout{256, 1}, Layout{0, 2}, Layout{1, 2}}) {
        SCOPED_TRACE(std::to_string(layout.first) + " step " + std::to_string(layout.step));
        write_image(wide_image(drive, layout.first, layout.step));
        Bytes sector(256, 0);
        for (const char* suffix : {"", ":0"}) {
            name(suffix);
            EXPECT_EQ(coco_read_sector(1, 0, 17, 2, sector.data()), host::DISK_HDB_512_SECTORS);
        }
    }
    // A dense image with the same drive 0 is read, and so is one of zeros.
    Bytes dense = drive;
    dense.resize(2 * DRIVE, 0);
    write_image(dense);
    name("");
    Bytes sector(256, 0);
    EXPECT_EQ(coco_read_sector(1, 0, 17, 2, sector.data()), 0);
    write_image(Bytes(4 * DRIVE, 0));
    EXPECT_EQ(coco_read_sector(1, 0, 17, 2, sector.data()), 0);
}

}  // namespace
}  // namespace vk::test
