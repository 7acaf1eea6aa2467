// check names a file whose sectors cannot be read, as get finds them: a bad
// CRC in a DMK, a sector a DMK track does not hold, an image cut short.
#include <gtest/gtest.h>

#include <functional>

#include "support/dir_fixtures.h"
#include "support/disk_cli.h"
#include "support/image_formats.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long DMK_HEADER = 16;
constexpr long DMK_TRACK = 0x1900;

// HELLO.BIN in granules 0 and 1 (track 0: 3000 bytes, to sector 12), KEEP.DAT
// in granule 2 (track 1, sectors 1 to 9), LAST.BIN in granule 67 (track 34,
// sectors 10 to 18), each with data of its own.
Bytes three_file_sectors() {
    CocoImage disk;
    disk.file("HELLO   BIN", 3000, 2).file("KEEP    DAT", 100, 1);
    disk.next_granule = 67;
    disk.file("LAST    BIN", 700, 2);
    const Bytes data = test_pattern(3 * 2304);
    std::copy(data.begin(), data.end(), disk.bytes.begin());
    return disk.bytes;
}

// Spoils the data CRC of a DMK sector.
void spoil_crc(Bytes& dmk, int track, int sector) {
    dmk[static_cast<std::size_t>(dmk_data_offset(dmk, track, sector))] ^= 0x01;
}

// Takes the ID address mark of a DMK sector away: the track no longer holds it.
void remove_sector_id(Bytes& dmk, int track, int sector) {
    const long base = DMK_HEADER + track * DMK_TRACK;
    for (int entry = 0; entry < 64; ++entry) {
        const int pointer = dmk[base + 2 * entry] | dmk[base + 2 * entry + 1] << 8;
        if (pointer != 0 && dmk[base + (pointer & 0x3FFF) + 3] == sector) dmk[base + (pointer & 0x3FFF)] = 0x00;
    }
}

struct UnreadableCase {
    const char* what;
    ImageKind kind;
    std::function<void(Bytes&)> damage;
    std::vector<std::string> lines;
    std::vector<std::string> unreadable;  // the files get cannot copy
};

TEST(CheckUnreadable, NamesEachFileWhoseSectorsCannotBeRead) {
    // clang-format off
    const UnreadableCase cases[] = {
        {"a sound DMK", ImageKind::Dmk, [](Bytes&) {}, {}, {}},
        {"a bad CRC in a DMK", ImageKind::Dmk, [](Bytes& im) { spoil_crc(im, 0, 12); },
         {"HELLO.BIN: track 0 sector 12 cannot be read (Bad CRC on disk read)"}, {"HELLO.BIN"}},
        {"a bad CRC past the file's last sector, in its last granule", ImageKind::Dmk,
         [](Bytes& im) { spoil_crc(im, 1, 9); },
         {"KEEP.DAT: track 1 sector 9 cannot be read (Bad CRC on disk read)"}, {"KEEP.DAT"}},
        {"a whole DMK track of bad CRCs", ImageKind::Dmk,
         [](Bytes& im) { for (int s = 1; s <= 18; ++s) spoil_crc(im, 0, s); },
         {"HELLO.BIN: track 0 sector 1 cannot be read (Bad CRC on disk read), nor 17 more of its sectors"},
         {"HELLO.BIN"}},
        {"a sector a DMK track does not hold", ImageKind::Dmk, [](Bytes& im) { remove_sector_id(im, 1, 3); },
         {"KEEP.DAT: track 1 sector 3 cannot be read (COCO disk sector not found)"}, {"KEEP.DAT"}},
        {"a JVC image one sector short", ImageKind::Jvc, [](Bytes& im) { im.resize(im.size() - 256); },
         {"LAST.BIN: track 34 sector 10 cannot be read (COCO disk sector not found), nor 8 more of its sectors"},
         {"LAST.BIN"}},
        {"a bad sector no file uses", ImageKind::Dmk, [](Bytes& im) { spoil_crc(im, 30, 4); }, {}, {}},
    };
    // clang-format on
    const TempDir dir;
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes image = image_as(c.kind, three_file_sectors());
        c.damage(image);
        const fs::path path = dir.path() / (std::string("disk") + (c.kind == ImageKind::Dmk ? ".dmk" : ".dsk"));
        write_file(path, image);
        const DiskRun check = run_disk({"check", path.string()});
        EXPECT_EQ(lines_of(check.out), c.lines);
        EXPECT_EQ(check.status, c.lines.empty() ? 0 : 1);
        EXPECT_EQ(check.err, "");
        // What check calls unreadable is what a copy cannot read, and nothing else.
        for (const char* name : {"HELLO.BIN", "KEEP.DAT", "LAST.BIN"}) {
            const fs::path out = dir.path() / name;
            fs::remove(out);
            const bool unreadable = std::find(c.unreadable.begin(), c.unreadable.end(), name) != c.unreadable.end();
            EXPECT_EQ(run_disk({"get", path.string(), name, out.string()}).status, unreadable ? 1 : 0) << name;
        }
    }
}

}  // namespace
}  // namespace vk::test
