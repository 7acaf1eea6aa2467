// veskarot-disk format on 35, 40 and 80 tracks, one side and two, in each
// image format: imgtool and our own commands see an empty Disk BASIC disk
// of 68 granules and read back what is put on it; an existing image keeps
// its format and what the options leave open; a refused format changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cocodisk/sector_io.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/drives.h"
#include "platform/disk/image_lock.h"
#include "support/disk_cli.h"
#include "support/image_formats.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const host::DiskMedia GEOMETRIES[] = {{35, 1}, {40, 1}, {80, 1}, {35, 2}, {40, 2}, {80, 2}};

const char* const EMPTY_DISK_FREE = "68 grans free, 156672 bytes\n";

// The format name and the tracks and sides of the image at path, as the
// program sees them.
struct Seen {
    std::string format;
    int tracks = 0;
    int sides = 0;
};
Seen seen(const fs::path& path) {
    const Bytes bytes = read_file(path);
    const Bytes start(bytes.begin(), bytes.begin() + std::min<long>(256, static_cast<long>(bytes.size())));
    Seen s{host::image_format_of(bytes.size(), start).name};
    host::mount_drive(1, path);
    host::DiskMedia media;
    EXPECT_EQ(host::bios_disk_read_media(1, media), host::DISK_OK);
    s.tracks = media.tracks;
    s.sides = media.sides;
    return s;
}

// The granule table sector of the image just worked on (still drive B:).
Bytes granule_table_sector() {
    Bytes sector(256, 0);
    EXPECT_EQ(coco_read_sector(1, 0, 17, 2, sector.data()), 0);
    return sector;
}

class FormatGeometry : public ::testing::Test {
protected:
    fs::path host(const std::string& name) const { return dir.path() / name; }
    TempDir dir;
};

TEST_F(FormatGeometry, EveryGeometryInEveryFormatIsAnEmptyDiskThatFilesGoOnAndComeOffOf) {
    const bool imgtool = tool_side_runs(!imgtool_path().empty(), "imgtool (Debian's mame-tools)");
    const Bytes data = test_pattern(5000, 3);
    write_file(host("data.bin"), data);
    for (const ImageKindCase& kind : IMAGE_KINDS) {
        for (const host::DiskMedia& g : GEOMETRIES) {
            const std::string name = "g" + std::to_string(g.tracks) + "x" + std::to_string(g.sides) + kind.extension;
            SCOPED_TRACE(name);
            const std::string im = host(name).string();
            const DiskRun format =
                run_disk({"format", im, "--tracks", std::to_string(g.tracks), "--sides", std::to_string(g.sides)});
            ASSERT_EQ(format.status, 0) << format.err;
            EXPECT_EQ(format.out + format.err, "");
            // Beyond granule 67 the table ends as Disk BASIC's format ends
            // it, on more than 35 tracks; 35 tracks are left as ever.
            const Bytes table = granule_table_sector();
            EXPECT_EQ(Bytes(table.begin(), table.begin() + 68), Bytes(68, 0xFF));
            EXPECT_EQ(Bytes(table.begin() + 68, table.end()), Bytes(188, g.tracks > 35 ? 0x00 : 0xFF));
            const Bytes made = read_file(host(name));
            EXPECT_EQ(static_cast<long>(made.size()), formatted_image_size(kind.kind, g.tracks, g.sides));
            EXPECT_TRUE(header_says(kind.kind, made, g.tracks, g.sides));
            const Seen s = seen(host(name));
            EXPECT_EQ(s.format, kind.name);
            EXPECT_EQ(s.tracks, g.tracks);
            EXPECT_EQ(s.sides, g.sides);
            EXPECT_EQ(run_disk({"dir", im}).out, EMPTY_DISK_FREE);
            if (imgtool && kind.imgtool != nullptr) {
                long bytes_free = 0;
                EXPECT_TRUE(imgtool_dir(host(name), bytes_free, kind.imgtool).empty());
                EXPECT_EQ(bytes_free, 68L * 2304);
            }
            ASSERT_EQ(run_disk({"put", im, host("data.bin").string()}).status, 0);
            fs::remove(host("back.bin"));
            ASSERT_EQ(run_disk({"get", im, "DATA.BIN", host("back.bin").string()}).status, 0);
            EXPECT_EQ(read_file(host("back.bin")), data);
            EXPECT_EQ(run_disk({"check", im}).status, 0);
            if (imgtool && kind.imgtool != nullptr) {
                const fs::path got = host("imgtool.bin");
                fs::remove(got);
                const ImgtoolResult result = run_imgtool({"get", kind.imgtool, im, "DATA.BIN", got.string()});
                ASSERT_EQ(result.status, 0) << result.output;
                EXPECT_EQ(read_file(got), data);
            }
        }
    }
}

TEST_F(FormatGeometry, AnExistingImageKeepsItsFormatAndWhatTheOptionsLeaveOpen) {
    Bytes vdk_named_dsk = {'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0};
    vdk_named_dsk.resize(12 + 35 * 18 * 256, 0xFF);
    const struct {
        const char* what;
        const char* file;
        std::vector<std::string> made_by;  // format options that make the image, or none
        Bytes bytes;                       // else its bytes
        std::vector<std::string> options;
        const char* format;
        int tracks, sides;
    } cases[] = {
        {"no options keep both", "a.dsk", {"--tracks", "40", "--sides", "2"}, {}, {}, "JVC", 40, 2},
        {"--sides alone keeps the tracks",
         "b.dmk",
         {"--tracks", "80", "--sides", "2"},
         {},
         {"--sides", "1"},
         "DMK",
         80,
         1},
        {"--tracks alone keeps the sides", "c.vdk", {"--sides", "2"}, {}, {"--tracks", "40"}, "VDK", 40, 2},
        {"a VDK named .dsk stays VDK", "d.dsk", {}, vdk_named_dsk, {"--tracks", "80"}, "VDK", 80, 1},
        {"too few tracks for the file system", "e.dsk", {}, Bytes(10 * 18 * 256, 0x5A), {}, "JVC", 35, 1},
    };
    write_file(host("data.bin"), test_pattern(3000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string im = host(c.file).string();
        if (c.made_by.empty()) {
            write_file(host(c.file), c.bytes);
        } else {
            std::vector<std::string> args = {"format", im};
            args.insert(args.end(), c.made_by.begin(), c.made_by.end());
            ASSERT_EQ(run_disk(args).status, 0);
            ASSERT_EQ(run_disk({"put", im, host("data.bin").string()}).status, 0);
        }
        std::vector<std::string> args = {"format", im};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const DiskRun run = run_disk(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Seen s = seen(host(c.file));
        EXPECT_EQ(s.format, c.format);
        EXPECT_EQ(s.tracks, c.tracks);
        EXPECT_EQ(s.sides, c.sides);
        EXPECT_EQ(run_disk({"dir", im}).out, EMPTY_DISK_FREE);
        EXPECT_EQ(run_disk({"check", im}).status, 0);
    }
}

TEST_F(FormatGeometry, ARefusedFormatChangesNothing) {
    const std::string im = host("old.dsk").string();
    ASSERT_EQ(run_disk({"format", im}).status, 0);
    write_file(host("data.bin"), test_pattern(3000));
    ASSERT_EQ(run_disk({"put", im, host("data.bin").string()}).status, 0);
    const Bytes before = read_file(host("old.dsk"));

    fs::permissions(host("old.dsk"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    DiskRun run = run_disk({"format", im, "--tracks", "80"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "veskarot-disk: " + im + ": is read-only\n");
    EXPECT_EQ(read_file(host("old.dsk")), before);
    fs::permissions(host("old.dsk"), fs::perms::owner_write, fs::perm_options::add);

    host::mount_drive(1, host("old.dsk"));
    host::ImageLock other_program;
    ASSERT_EQ(other_program.acquire(1), host::DISK_OK);
    run = run_disk({"format", im, "--sides", "2", "--no-wait"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "veskarot-disk: " + im + ": in use: another program is writing it\n");
    EXPECT_EQ(read_file(host("old.dsk")), before);
}

}  // namespace
}  // namespace vk::test
