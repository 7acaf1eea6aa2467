// HFE images behind the BIOS diskette services: recognised by their header,
// version 3 refused, tracks laid out by other programs read (other gaps,
// interleaves, bit offsets, a track length that ends inside a block), bad
// CRCs, and what floptool reads of the images we make.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "cocodisk/coco_format.h"
#include "cocodisk/sector_io.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/drives.h"
#include "platform/disk/floppy_track.h"
#include "support/coco_disk.h"
#include "support/disk_cli.h"
#include "support/image_formats.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr char V1[] = "HXCPICFE";

// An HFE header: signature, revision, tracks, sides, encoding, write flag;
// the track list at block 1.
Bytes hfe_header(const char* signature, int revision, int tracks, int sides, int encoding = 0,
                 std::uint8_t write_allowed = 0xFF) {
    Bytes header(512, 0xFF);
    std::memcpy(header.data(), signature, 8);
    // clang-format off
    const std::uint8_t fields[] = {static_cast<std::uint8_t>(revision), static_cast<std::uint8_t>(tracks),
                                   static_cast<std::uint8_t>(sides), static_cast<std::uint8_t>(encoding),
                                   250, 0, 0x2C, 1, 7, 1, 1, 0, write_allowed, 0xFF};
    // clang-format on
    std::copy(std::begin(fields), std::end(fields), header.begin() + 8);
    return header;
}

TEST(HfeImage, TheHeaderGivesTheFormatAndTheGeometry) {
    struct Case {
        const char* what;
        Bytes header;
        std::uintmax_t size;
        const char* format;
        int status, tracks, sides;
        bool protect;
    };
    const Case cases[] = {
        {"version 1", hfe_header(V1, 0, 35, 1), 879104, "HFE", 0, 35, 1, false},
        {"two sides, Amiga MFM", hfe_header(V1, 0, 80, 2, 1), 2008064, "HFE", 0, 80, 2, false},
        {"write-protected", hfe_header(V1, 0, 40, 1, 0, 0x00), 1004544, "HFE", 0, 40, 1, true},
        {"version 3", hfe_header("HXCHFEV3", 0, 35, 1), 879104, "HFE", host::DISK_MEDIA_NOT_SUPPORTED, 0, 0, false},
        {"another revision", hfe_header(V1, 1, 35, 1), 879104, "HFE", host::DISK_MEDIA_NOT_SUPPORTED, 0, 0, false},
        {"FM tracks", hfe_header(V1, 0, 35, 1, 2), 879104, "HFE", host::DISK_SECTOR_NOT_FOUND, 0, 0, false},
        {"three sides", hfe_header(V1, 0, 35, 3), 879104, "HFE", host::DISK_SECTOR_NOT_FOUND, 0, 0, false},
        {"no tracks", hfe_header(V1, 0, 0, 1), 879104, "HFE", host::DISK_SECTOR_NOT_FOUND, 0, 0, false},
        {"shorter than a header and a track list", hfe_header(V1, 0, 35, 1), 1000, "JVC", 0, 0, 0, false},
        {"lower-case signature", hfe_header("hxcpicfe", 0, 35, 1), 879104, "JVC", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::span<const std::uint8_t> start(c.header.data(), 256);
        const host::ImageFormat& format = host::image_format_of(c.size, start);
        ASSERT_STREQ(format.name, c.format);
        if (std::string(c.format) != "HFE") continue;
        host::ImageGeometry geometry;
        ASSERT_EQ(format.read_geometry(c.size, start, geometry), c.status);
        if (c.status != 0) continue;
        EXPECT_EQ(geometry.tracks, c.tracks);
        EXPECT_EQ(geometry.sides, c.sides);
        EXPECT_EQ(geometry.write_protected, c.protect);
    }
    EXPECT_STREQ(host::image_format_for_new("a/NEW.HFE").name, "HFE");
    EXPECT_STREQ(host::image_format_for_new("new.hfe").name, "HFE");
}

// MFM cells written here one by one, apart from the program's encoder, in
// the order they pass the head.
struct CellWriter {
    std::vector<int> cells;
    int previous = 0;

    void raw(std::uint16_t pattern, int last_data) {
        for (int i = 15; i >= 0; --i) cells.push_back(pattern >> i & 1);
        previous = last_data;
    }
    void byte(std::uint8_t b) {
        for (int bit = 7; bit >= 0; --bit) {
            const int data = b >> bit & 1;
            cells.push_back(previous == 0 && data == 0);
            cells.push_back(data);
            previous = data;
        }
    }
    void bytes(int count, std::uint8_t b) {
        for (int i = 0; i < count; ++i) byte(b);
    }
    void field(const Bytes& field, std::uint16_t crc) {
        for (int i = 0; i < 3; ++i) raw(0x4489, 1);  // A1 with its missing clock
        for (std::uint8_t b : field) byte(b);
        byte(static_cast<std::uint8_t>(crc >> 8));
        byte(static_cast<std::uint8_t>(crc));
    }
    // count bytes of cells, the first cell in the least significant bit.
    Bytes packed(std::size_t count) const {
        Bytes out(count, 0);
        for (std::size_t i = 0; i < cells.size() && i / 8 < count; ++i) {
            out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | cells[i] << (i % 8));
        }
        return out;
    }
};

struct HandTrack {
    const char* what;
    int gap_1;         // gap bytes before the first sector (after the index mark when there is one)
    bool index_mark;   // C2 C2 C2 FC, as IBM formats lay one down
    int gap_2, gap_3;  // after the ID field, after the data field
    std::vector<int> order;
    int offset;        // cells before the first byte
    int length;        // of the track, both sides (bytes)
    bool padded;       // the file holds the last block whole, else it ends with side 1's cells
    int bad_data_crc;  // the sector of side 0 whose data CRC is wrong, or 0
    int bad_id_crc;    // the sector of side 0 whose ID CRC is wrong, or 0
};

std::uint16_t crc_of(const Bytes& field) { return host::floppy_crc(field, host::floppy_crc(Bytes(3, 0xA1))); }

Bytes sector_data(int side, int sector) { return test_pattern(256, 10 * side + sector); }

// Side side of track 0 as the case lays it out.
Bytes hand_side(const HandTrack& t, int side) {
    CellWriter w;
    for (int i = 0; i < t.offset; ++i) w.cells.push_back(0);
    w.bytes(t.index_mark ? 80 : t.gap_1, 0x4E);
    if (t.index_mark) {
        w.bytes(12, 0x00);
        for (int i = 0; i < 3; ++i) w.raw(0x5224, 0);  // C2 with its missing clock
        w.byte(0xFC);
        w.bytes(t.gap_1, 0x4E);
    }
    for (int sector : t.order) {
        w.bytes(12, 0x00);
        const Bytes id = {0xFE, 0, static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(sector), 1};
        w.field(id, static_cast<std::uint16_t>(crc_of(id) ^ (side == 0 && sector == t.bad_id_crc)));
        w.bytes(t.gap_2, 0x4E);
        w.bytes(12, 0x00);
        Bytes data = {0xFB};
        const Bytes content = sector_data(side, sector);
        data.insert(data.end(), content.begin(), content.end());
        w.field(data, static_cast<std::uint16_t>(crc_of(data) ^ (side == 0 && sector == t.bad_data_crc)));
        w.bytes(t.gap_3, 0x4E);
    }
    const std::size_t side_bytes = static_cast<std::size_t>(t.length / 2);
    while (w.cells.size() < side_bytes * 8) w.byte(0x4E);
    return w.packed(side_bytes);
}

// A one-track, two-sided image holding the case's track.
Bytes hand_image(const HandTrack& t) {
    Bytes image = hfe_header(V1, 0, 1, 2);
    Bytes list(512, 0xFF);
    list[0] = 2;
    list[1] = 0;
    list[2] = static_cast<std::uint8_t>(t.length);
    list[3] = static_cast<std::uint8_t>(t.length >> 8);
    image.insert(image.end(), list.begin(), list.end());
    const std::size_t blocks = (static_cast<std::size_t>(t.length) + 511) / 512;
    Bytes track(blocks * 512, 0);
    for (int side = 0; side < 2; ++side) {
        const Bytes cells = hand_side(t, side);
        for (std::size_t i = 0; i < cells.size(); ++i) track[i / 256 * 512 + side * 256 + i % 256] = cells[i];
    }
    const std::size_t side_bytes = static_cast<std::size_t>(t.length / 2);
    if (!t.padded) track.resize((side_bytes - 1) / 256 * 512 + 256 + (side_bytes - 1) % 256 + 1);
    image.insert(image.end(), track.begin(), track.end());
    return image;
}

// Places where cells break the MFM rule (two transitions side by side, or
// more than three cells without one), from the first transition on; the
// sync marks keep to it too.
int mfm_faults(const Bytes& cells) {
    int faults = 0, previous = 0;
    long zeros = -1;  // before the first transition
    for (std::size_t i = 0; i < cells.size() * 8; ++i) {
        const int cell = cells[i / 8] >> (i % 8) & 1;
        if (cell == 1) {
            faults += previous == 1 || zeros > 3;
            zeros = 0;
        } else if (zeros >= 0) {
            ++zeros;
        }
        previous = cell;
    }
    return faults;
}

class HfeTracks : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        image = dir.path() / "hand.hfe";
        host::mount_drive(1, image);
    }
    int read(int head, int sector, Bytes& out) {
        out.assign(256, 0);
        return coco_read_sector(1, head, 0, sector, out.data());
    }
};

TEST_F(HfeTracks, TracksOfOtherLayoutsReadAndWriteSectorBySector) {
    const std::vector<int> in_order = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::vector<int> by_two = {1, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7, 16, 8, 17, 9, 18};
    const std::vector<int> dskini = {1, 12, 5, 16, 9, 2, 13, 6, 17, 10, 3, 14, 7, 18, 11, 4, 15, 8};
    const HandTrack cases[] = {
        {"IBM gaps, index mark, in order", 32, true, 22, 20, in_order, 0, 25000, true, 0, 0},
        {"interleave of two, odd bit offset", 32, false, 22, 24, by_two, 5, 0x61C0, true, 0, 0},
        {"DSKINI interleave, short gaps, last block cut short", 16, false, 17, 8, dskini, 11, 25000, false, 0, 0},
        {"a bad data CRC", 32, false, 22, 24, dskini, 0, 25000, true, 9, 0},
        {"a bad ID CRC", 32, false, 22, 24, by_two, 3, 0x61C0, false, 0, 14},
    };
    for (const HandTrack& t : cases) {
        SCOPED_TRACE(t.what);
        write_image(hand_image(t));
        for (int side = 0; side < 2; ++side) {
            for (int sector = 1; sector <= 18; ++sector) {
                SCOPED_TRACE("side " + std::to_string(side) + " sector " + std::to_string(sector));
                Bytes got;
                const int status = read(side, sector, got);
                if (side == 0 && (sector == t.bad_data_crc || sector == t.bad_id_crc)) {
                    EXPECT_EQ(status, host::DISK_BAD_CRC);
                    continue;
                }
                ASSERT_EQ(status, 0);
                EXPECT_EQ(got, sector_data(side, sector));
            }
        }
        // A write changes that sector alone, in the file as it is; one whose
        // data CRC was bad is whole again.
        struct stat before {};
        ASSERT_EQ(::stat(image.c_str(), &before), 0);
        const int target = t.bad_data_crc != 0 ? t.bad_data_crc : 7;
        const Bytes fresh = test_pattern(256, 77);
        ASSERT_EQ(coco_write_sector(1, 0, 0, target, fresh.data()), 0);
        struct stat after {};
        ASSERT_EQ(::stat(image.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(mfm_faults(hfe_side_cells(image_bytes(), 0, 0)), 0);
        for (int side = 0; side < 2; ++side) {
            for (int sector = 1; sector <= 18; ++sector) {
                if (side == 0 && sector == t.bad_id_crc) continue;
                Bytes got;
                ASSERT_EQ(read(side, sector, got), 0) << side << " " << sector;
                EXPECT_EQ(got, side == 0 && sector == target ? fresh : sector_data(side, sector))
                    << side << " " << sector;
            }
        }
    }
}

TEST_F(HfeTracks, ABadCrcIsTriedThreeTimesAsOnARealDiskette) {
    write_image(hand_image({"bad data CRC", 32, false, 22, 24, {1, 2, 3}, 0, 25000, true, 2, 0}));
    fail_when(nullptr);
    Bytes got;
    EXPECT_EQ(read(0, 2, got), host::DISK_BAD_CRC);
    EXPECT_EQ(count(host::DiskOp::Read), 3);
    EXPECT_EQ(read(0, 4, got), host::DISK_SECTOR_NOT_FOUND);
}

// A version 3 image is refused with its own message by every command, and
// no command changes it.
TEST(HfeVersion3, IsRefusedClearlyAndLeftAsItWas) {
    TempDir dir;
    const fs::path image = dir.path() / "v3.hfe";
    Bytes v3 = image_as(ImageKind::Hfe, blank_coco_image());
    std::memcpy(v3.data(), "HXCHFEV3", 8);
    write_file(image, v3);
    write_file(dir.path() / "a.bin", Bytes(100, 1));
    const std::vector<std::vector<std::string>> runs = {
        {"dir", image.string()},
        {"format", image.string()},
        {"put", image.string(), (dir.path() / "a.bin").string()},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[0]);
        const DiskRun result = run_disk(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "veskarot-disk: " + image.string() + ": image format not supported\n");
        EXPECT_EQ(read_file(image), v3);
    }
}

TEST(HfeScenario, FormatOnTheMenuMakesAnEmptyHfe) {
    Scenario s;
    const fs::path disk = s.path("new.hfe");
    s.mount('B', disk);
    s.press('f').enter();
    s.run_until_idle();
    EXPECT_EQ(s.message(), "");
    const Bytes made = read_file(disk);
    EXPECT_TRUE(header_says(ImageKind::Hfe, made, 35, 1));
    EXPECT_EQ(sectors_of(ImageKind::Hfe, made), blank_coco_image());
    // Every track in the interleave of our format, in cells a drive takes.
    const std::vector<int> order(FORMAT_SECTOR_ORDER.begin(), FORMAT_SECTOR_ORDER.end());
    for (int track = 0; track < 35; ++track) {
        SCOPED_TRACE(track);
        EXPECT_EQ(hfe_sector_order(made, track, 0), order);
        EXPECT_EQ(mfm_faults(hfe_side_cells(made, track, 0)), 0);
    }
}

// floptool reads HFE images of more tracks than half its drive's (it does
// not double-step), so the peer checks use 80 tracks.
class HfeFloptool : public CocoDiskTest {};

std::vector<std::string> floptool_names(const fs::path& image) {
    const ImgtoolResult listing = run_mame_tool("floptool", {"flopdir", "hfe", "coco_rsdos", image.string()});
    EXPECT_EQ(listing.status, 0) << listing.output;
    std::vector<std::string> names;
    std::istringstream lines(listing.output);
    for (std::string word, line; std::getline(lines, line);) {
        std::istringstream words(line);
        if (words >> word && word == "file" && words >> word) names.push_back(word);
    }
    return names;
}

TEST_F(HfeFloptool, FloptoolReadsWhatWeWrite) {
    REQUIRE_TOOL(!mame_tool_path("floptool").empty(), "floptool (Debian's mame-tools)");
    image = dir.path() / "peer.hfe";
    const std::string im = image.string();
    ASSERT_EQ(run_disk({"format", im, "--tracks", "80"}).status, 0);
    const Bytes one = test_pattern(7000, 1), two = test_pattern(300, 2), three = test_pattern(12000, 3);
    write_file(dir.path() / "one.bin", one);
    write_file(dir.path() / "two.bin", two);
    write_file(dir.path() / "three.bin", three);
    for (const char* name : {"one.bin", "two.bin", "three.bin"}) {
        ASSERT_EQ(run_disk({"put", im, (dir.path() / name).string()}).status, 0) << name;
    }
    ASSERT_EQ(run_disk({"erase", im, "TWO.BIN"}).status, 0);
    const std::string listing = run_disk({"dir", im}).out;
    EXPECT_NE(listing.find("ONE.BIN"), std::string::npos);
    EXPECT_EQ(listing.find("TWO.BIN"), std::string::npos);
    ASSERT_EQ(run_disk({"get", im, "THREE.BIN", (dir.path() / "back.bin").string()}).status, 0);
    EXPECT_EQ(read_file(dir.path() / "back.bin"), three);

    EXPECT_EQ(floptool_names(image), (std::vector<std::string>{"ONE.BIN", "THREE.BIN"}));
    for (const auto& [name, data] : {std::pair{"ONE.BIN", one}, std::pair{"THREE.BIN", three}}) {
        const fs::path out = dir.path() / (std::string("peer-") + name);
        const ImgtoolResult read = run_mame_tool("floptool", {"flopread", "hfe", "coco_rsdos", im, name, out.string()});
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read_file(out), data) << name;
    }

    // floptool's JVC of our HFE holds every sector as we read it.
    const fs::path jvc = dir.path() / "peer.dsk";
    const ImgtoolResult converted = run_mame_tool("floptool", {"flopconvert", "hfe", "jvc", im, jvc.string()});
    ASSERT_EQ(converted.status, 0) << converted.output;
    const Bytes sectors = read_file(jvc);
    ASSERT_EQ(sectors.size(), 80u * 18 * 256);
    host::mount_drive(1, image);
    for (int track = 0; track < 80; ++track) {
        for (int sector = 1; sector <= 18; ++sector) {
            Bytes got(256);
            ASSERT_EQ(coco_read_sector(1, 0, track, sector, got.data()), 0);
            ASSERT_TRUE(std::equal(got.begin(), got.end(), sectors.begin() + (track * 18 + sector - 1) * 256))
                << "track " << track << " sector " << sector;
        }
    }
}

}  // namespace
}  // namespace vk::test
