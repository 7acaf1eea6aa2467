#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/drives.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

struct GeometryCase {
    const char* what;
    std::uintmax_t file_size;
    std::vector<std::uint8_t> header;
    int status;
    ImageGeometry expected;  // header_bytes, sectors, sides, size code, first sector, tracks
};

TEST(JvcImage, FileSizeAndHeaderGiveTheGeometry) {
    const std::uintmax_t track = 18 * 256;
    const GeometryCase cases[] = {
        {"35 tracks, no header", 35 * track, {}, DISK_OK, {0, 18, 1, 1, 1, 35}},
        {"40 tracks, no header", 40 * track, {}, DISK_OK, {0, 18, 1, 1, 1, 40}},
        {"80 tracks, no header", 80 * track, {}, DISK_OK, {0, 18, 1, 1, 1, 80}},
        {"80 tracks on two sides, no header", 160 * track, {}, DISK_OK, {0, 18, 2, 1, 1, 80}},
        {"a partial track is not a track", 35 * track + 256, {}, DISK_OK, {0, 18, 1, 1, 1, 35}},
        {"one header byte", 35 * track + 1, {18}, DISK_OK, {1, 18, 1, 1, 1, 35}},
        {"double-sided", 40 * 2 * track + 2, {18, 2}, DISK_OK, {2, 18, 2, 1, 1, 40}},
        {"sector size code", 40 * 9 * 512 + 3, {9, 1, 2}, DISK_OK, {3, 9, 1, 2, 1, 40}},
        {"first sector 0", 35 * track + 4, {18, 1, 1, 0}, DISK_OK, {4, 18, 1, 1, 0, 35}},
        {"five bytes, no attributes", 35 * track + 5, {18, 1, 1, 1, 0}, DISK_OK, {5, 18, 1, 1, 1, 35}},
        {"longer header", 35 * track + 12, {18, 1, 1, 1, 0, 9, 9, 9, 9, 9, 9, 9}, DISK_OK, {12, 18, 1, 1, 1, 35}},
        {"attribute flag set", 35 * track + 5, {18, 1, 1, 1, 1}, DISK_SECTOR_NOT_FOUND, {}},
        {"three sides", 35 * track + 2, {18, 3}, DISK_SECTOR_NOT_FOUND, {}},
        {"no sectors", 35 * track + 1, {0}, DISK_SECTOR_NOT_FOUND, {}},
        {"size code 4", 35 * track + 3, {18, 1, 4}, DISK_SECTOR_NOT_FOUND, {}},
        {"empty file", 0, {}, DISK_OK, {0, 18, 1, 1, 1, 0}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        ImageGeometry geometry;
        ASSERT_EQ(jvc_image_format.read_geometry(c.file_size, c.header, geometry), c.status);
        if (c.status != DISK_OK) continue;
        EXPECT_EQ(geometry.header_bytes, c.expected.header_bytes);
        EXPECT_EQ(geometry.sectors_per_track, c.expected.sectors_per_track);
        EXPECT_EQ(geometry.sides, c.expected.sides);
        EXPECT_EQ(geometry.sector_size_code, c.expected.sector_size_code);
        EXPECT_EQ(geometry.first_sector, c.expected.first_sector);
        EXPECT_EQ(geometry.tracks, c.expected.tracks);
    }
}

// 368,640 bytes with no header: where a Disk BASIC directory track lies
// tells 80 tracks on one side from 40 on two; nothing telling, 80 on one.
TEST(JvcImage, HeaderlessImageOfEitherSidesIsSettledByItsDirectoryTrack) {
    constexpr long track_side = 18 * 256;
    constexpr long one_side = 17 * track_side;   // track 17 of one side
    constexpr long two_sides = 34 * track_side;  // track 17, side 0, of two
    const struct {
        const char* what;
        std::vector<long> tables;  // where a table of 68 free granules, 0x00 after, lies
        int sides;
    } cases[] = {
        {"nothing tells", {}, 1},
        {"a table on track 17 of one side", {one_side}, 1},
        {"a table on track 17 of two sides", {two_sides}, 2},
        {"both", {one_side, two_sides}, 1},
    };
    const vk::test::TempDir dir;
    const auto path = dir.path() / "either.dsk";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes(80 * track_side, static_cast<char>(0xFF));
        for (long at : c.tables) std::fill(bytes.begin() + at + 256 + 68, bytes.begin() + at + 512, 0);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        mount_drive(1, path);
        DiskMedia media;
        ASSERT_EQ(bios_disk_read_media(1, media), DISK_OK);
        EXPECT_EQ(media.sides, c.sides);
        EXPECT_EQ(media.tracks, c.sides == 2 ? 40 : 80);
    }
    reset_drives(dir.path());
}

TEST(JvcImage, SectorOffsetsRunTrackBySideBySector) {
    const ImageGeometry single{0, 18, 1, 1, 1, 35};
    EXPECT_EQ(sector_offset(single, 0, 0, 1), 0);
    EXPECT_EQ(sector_offset(single, 0, 0, 18), 17 * 256);
    EXPECT_EQ(sector_offset(single, 0, 17, 2), (17 * 18 + 1) * 256);
    EXPECT_EQ(sector_offset(single, 0, 34, 18), 35 * 18 * 256 - 256);
    EXPECT_EQ(sector_offset(single, 0, 35, 1), -1);
    EXPECT_EQ(sector_offset(single, 1, 0, 1), -1);
    EXPECT_EQ(sector_offset(single, 0, 0, 0), -1);
    EXPECT_EQ(sector_offset(single, 0, 0, 19), -1);

    const ImageGeometry doubled{2, 18, 2, 1, 1, 40};
    EXPECT_EQ(sector_offset(doubled, 0, 0, 1), 2);
    EXPECT_EQ(sector_offset(doubled, 1, 0, 1), 2 + 18 * 256);
    EXPECT_EQ(sector_offset(doubled, 0, 1, 1), 2 + 2 * 18 * 256);
    EXPECT_EQ(sector_offset(doubled, 1, 39, 18), 2 + 80 * 18 * 256 - 256);

    const ImageGeometry from_zero{4, 18, 1, 1, 0, 35};
    EXPECT_EQ(sector_offset(from_zero, 0, 0, 0), 4);
    EXPECT_EQ(sector_offset(from_zero, 0, 0, 17), 4 + 17 * 256);
    EXPECT_EQ(sector_offset(from_zero, 0, 0, 18), -1);
}

}  // namespace
}  // namespace vk::host
