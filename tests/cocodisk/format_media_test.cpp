// The media set for format: a new image is made with the tracks and sides
// asked for in the format its name asks for, an existing one is made afresh
// in its own format only when it holds other tracks or sides, and a remake
// that fails leaves the old image as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "cocodisk/coco_format.h"
#include "cocodisk/sector_io.h"
#include "cocofs/coco_file.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/disk_operation.h"
#include "platform/disk/drives.h"
#include "platform/disk/image_journal.h"
#include "support/coco_disk.h"
#include "support/image_formats.h"
#include "support/tmpfs_mount.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const host::DiskMedia GEOMETRIES[] = {{35, 1}, {40, 1}, {80, 1}, {35, 2}, {40, 2}, {80, 2}};

class FormatMedia : public CocoDiskTest {
protected:
    void use(const fs::path& path) {
        image = path;
        host::mount_drive(1, image);
        reset_cocofs_state();
        host::end_disk_operation();
    }
    const char* format_name() const {
        const Bytes bytes = image_bytes();
        const Bytes start(bytes.begin(), bytes.begin() + std::min<long>(256, static_cast<long>(bytes.size())));
        return host::image_format_of(bytes.size(), start).name;
    }
    host::DiskMedia media() const {
        host::DiskMedia held;
        EXPECT_EQ(host::bios_disk_read_media(1, held), host::DISK_OK);
        return held;
    }
    static int read(int head, int track, int sector, Bytes& out) {
        out.assign(256, 0);
        return coco_read_sector(1, head, track, sector, out.data());
    }
};

std::string geometry_text(const host::DiskMedia& m) {
    return std::to_string(m.tracks) + " tracks, " + std::to_string(m.sides) + " sides";
}

TEST_F(FormatMedia, NewImagesHoldTheAskedTracksAndSidesInTheFormatOfTheirName) {
    for (const ImageKindCase& kind : IMAGE_KINDS) {
        for (const host::DiskMedia& asked : GEOMETRIES) {
            SCOPED_TRACE(std::string(kind.name) + ", " + geometry_text(asked));
            use(dir.path() / (std::string("new") + kind.extension));
            fs::remove(image);
            ASSERT_EQ(format_coco_tracks(1, nullptr, &asked), 0);
            const Bytes made = image_bytes();
            EXPECT_EQ(static_cast<long>(made.size()), formatted_image_size(kind.kind, asked.tracks, asked.sides));
            EXPECT_TRUE(header_says(kind.kind, made, asked.tracks, asked.sides));
            EXPECT_STREQ(format_name(), kind.name);
            const host::DiskMedia held = media();
            EXPECT_EQ(held.tracks, asked.tracks);
            EXPECT_EQ(held.sides, asked.sides);
            expect_empty_coco_disk();
            // The last track of the last side is formatted, and nothing lies
            // beyond it.
            Bytes got;
            EXPECT_EQ(read(asked.sides - 1, asked.tracks - 1, 18, got), 0);
            EXPECT_EQ(got, Bytes(256, 0xFF));
            EXPECT_NE(read(0, asked.tracks, 1, got), 0);
            EXPECT_NE(read(asked.sides, 0, 1, got), 0);
        }
    }
}

TEST_F(FormatMedia, AnExistingImageIsMadeAfreshInItsOwnFormatOnlyWhenItHoldsOthers) {
    Bytes named_vdk = {'d', 'k', 16, 0, 0x10, 0x10, 'X', 1, 35, 1, 0, 4 << 3, 'D', 'I', 'S', 'K'};
    named_vdk.resize(16 + 35 * 18 * 256, 0x5A);
    Bytes long_track_dmk = {0, 40, 0x80, 0x19, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    long_track_dmk.resize(16 + 2 * 40 * 0x1980, 0x00);
    Bytes jvc_with_header = {18, 1, 1, 1};
    jvc_with_header.resize(4 + 35 * 18 * 256, 0x5A);
    const Bytes jvc_80 = Bytes(80 * 18 * 256, 0x5A);
    const struct {
        const char* what;
        const char* file;  // the extension is not the format
        Bytes bytes;
        host::DiskMedia asked;
        ImageKind kind;
        bool remade;
        long header;  // bytes an image kept as it is keeps
    } cases[] = {
        {"named VDK to two sides of 40", "old.dsk", named_vdk, {40, 2}, ImageKind::Vdk, true, 0},
        {"DMK of long tracks to 80 on one side", "old.vdk", long_track_dmk, {80, 1}, ImageKind::Dmk, true, 0},
        {"80-track JVC to two sides of 40", "old.dmk", jvc_80, {40, 2}, ImageKind::Jvc, true, 0},
        {"JVC with a header, as it is", "old.dsk", jvc_with_header, {35, 1}, ImageKind::Jvc, false, 4},
        {"DMK of long tracks, as it is", "old.dsk", long_track_dmk, {40, 2}, ImageKind::Dmk, false, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        use(dir.path() / c.file);
        write_image(c.bytes);
        ASSERT_EQ(format_coco_tracks(1, nullptr, &c.asked), 0);
        const Bytes after = image_bytes();
        EXPECT_STREQ(format_name(), IMAGE_KINDS[static_cast<int>(c.kind)].name);
        const host::DiskMedia held = media();
        EXPECT_EQ(held.tracks, c.asked.tracks);
        EXPECT_EQ(held.sides, c.asked.sides);
        if (c.remade) {
            EXPECT_EQ(static_cast<long>(after.size()), formatted_image_size(c.kind, c.asked.tracks, c.asked.sides));
            EXPECT_TRUE(header_says(c.kind, after, c.asked.tracks, c.asked.sides));
        } else {
            ASSERT_EQ(after.size(), c.bytes.size());
            EXPECT_TRUE(std::equal(after.begin(), after.begin() + c.header, c.bytes.begin()));
        }
        expect_empty_coco_disk();
    }
    // The media lasts one format: the next one without it keeps a 40-track
    // image as it is.
    use(dir.path() / "forty.dsk");
    const Bytes forty(40 * 18 * 256, 0x5A);
    write_image(forty);
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    EXPECT_EQ(image_bytes().size(), forty.size());
}

// Growing a 35-track image to 80 tracks on a file system too small for it,
// in a writing operation that rolls back when the format fails: the room
// there is holds the journal of the old image but not the new one.
TEST_F(FormatMedia, ARemakeThatFailsLeavesTheOldImageAsItWas) {
    TmpfsMount small("400k");
    REQUIRE_TMPFS(small);
    const host::DiskMedia eighty{80, 1};
    const auto format_rolled_back = [&] {
        EXPECT_EQ(host::begin_image_write(1), host::DISK_OK);
        const int status = format_coco_tracks(1, nullptr, &eighty);
        EXPECT_EQ(host::roll_back_image_write(1), host::DISK_OK);
        host::end_image_write(1);
        EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
        return status;
    };
    const Bytes old = test_pattern(COCO_IMAGE_BYTES, 5);
    use(small.path() / "old.dsk");
    write_image(old);
    EXPECT_EQ(format_rolled_back(), host::DISK_CONTROLLER_FAILURE);
    EXPECT_EQ(image_bytes(), old);
    // A new image that does not fit is not left behind.
    use(small.path() / "new.vdk");
    EXPECT_EQ(format_rolled_back(), host::DISK_CONTROLLER_FAILURE);
    EXPECT_FALSE(fs::exists(image));
}

TEST_F(FormatMedia, OnlyMediaAnImageCanHoldIsSet) {
    // clang-format off
    const struct { int drive; host::DiskMedia media; int status; } cases[] = {
        {1, {0, 0}, host::DISK_OK},    {1, {1, 1}, host::DISK_OK},
        {1, {255, 2}, host::DISK_OK},  {8, {40, 1}, host::DISK_OK},
        {1, {256, 1}, host::DISK_SECTOR_NOT_FOUND}, {1, {40, 0}, host::DISK_SECTOR_NOT_FOUND},
        {1, {40, 3}, host::DISK_SECTOR_NOT_FOUND},  {1, {0, 1}, host::DISK_SECTOR_NOT_FOUND},
        {-1, {40, 1}, host::DISK_SECTOR_NOT_FOUND}, {9, {40, 1}, host::DISK_SECTOR_NOT_FOUND},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.drive) + ": " + geometry_text(c.media));
        EXPECT_EQ(host::bios_disk_set_format_media(c.drive, c.media), c.status);
    }
    // A format asked for what no image holds formats nothing.
    const host::DiskMedia three_sides{40, 3};
    EXPECT_EQ(format_coco_tracks(1, nullptr, &three_sides), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(fs::exists(image));
}

}  // namespace
}  // namespace vk::test
