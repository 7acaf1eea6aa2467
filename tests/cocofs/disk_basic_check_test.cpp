// The rule that tells a Disk BASIC diskette from any other: every real Disk
// BASIC diskette passes it (the fixtures, imgtool's, our own, damaged ones),
// OS-9 diskettes and random bytes fail it, and on a diskette that fails it
// every write is refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cocodisk/coco_format.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/disk_basic_check.h"
#include "support/coco_disk.h"
#include "support/dir_fixtures.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/transfer_scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

Bytes random_image(unsigned seed, long size = COCO_IMAGE_BYTES) {
    std::mt19937 random(seed);
    Bytes bytes(static_cast<std::size_t>(size));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

class DiskBasicRule : public CocoDiskTest {
protected:
    bool judged(const Bytes& bytes) {
        write_image(bytes);
        return is_disk_basic_diskette();
    }
    void imgtool_ok(const std::vector<std::string>& args) {
        const ImgtoolResult result = run_imgtool(args);
        ASSERT_EQ(result.status, 0) << result.output;
    }
    bool imgtool_judged(const std::string& format, const std::vector<std::string>& create_options,
                        bool with_files) {
        fs::remove(image);
        std::vector<std::string> create = {"create", format, image.string()};
        create.insert(create.end(), create_options.begin(), create_options.end());
        imgtool_ok(create);
        if (with_files) {
            const auto source = dir.path() / "source.bin";
            for (long size : {100L, 5000L, 30000L}) {
                write_file(source, test_pattern(size, static_cast<int>(size)));
                imgtool_ok({"put", format, image.string(), source.string(), "F" + std::to_string(size)});
            }
        }
        return is_disk_basic_diskette();
    }
};

TEST_F(DiskBasicRule, EveryRealDiskBasicDiskettePasses) {
    for (const char* name : {"68FILES.DSK", "SAMPLE.DSK"}) {
        const Bytes fixture = read_file(fs::path(VESKAROT_SOURCE_DIR) / "tests/fixtures" / name);
        ASSERT_EQ(fixture.size(), 161280u) << name;
        EXPECT_TRUE(judged(fixture)) << name;
    }
    EXPECT_TRUE(judged(blank_coco_image())) << "our format";
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    EXPECT_TRUE(is_disk_basic_diskette()) << "our format, through the format itself";
    write_coco_file("HELLO.BAS", test_pattern(3000), COCO_BASIC_PROGRAM);
    EXPECT_TRUE(is_disk_basic_diskette()) << "our format with a file";

    CocoImage full;
    for (int i = 0; i < 68; ++i) full.file((std::string("F") + std::to_string(100 + i) + "    DAT").c_str(), 2304, i % 4, i % 2 ? 0xFF : 0);
    EXPECT_TRUE(judged(full.bytes)) << "every granule used";
    // Every file killed: deleted entries, free granules, their data still there.
    CocoImage killed;
    killed.file("GONE    BAS", 9000).delete_last();
    std::fill_n(gat_of(killed.bytes), 68, 0xFF);
    std::fill_n(killed.bytes.begin(), 9000, 0x41);
    EXPECT_TRUE(judged(killed.bytes)) << "every file killed";
    // Damaged, not foreign: a loop, a granule past the table, a wrong end.
    CocoImage damaged;
    damaged.file("A       DAT", 5000).file("B       DAT", 5000).file("C       DAT", 5000);
    gat_of(damaged.bytes)[1] = 0;
    gat_of(damaged.bytes)[3] = 120;
    gat_of(damaged.bytes)[5] = 0xE0;
    EXPECT_TRUE(judged(damaged.bytes)) << "damaged files";

    REQUIRE_IMGTOOL();
    for (bool files : {false, true}) {
        EXPECT_TRUE(imgtool_judged("coco_jvc_rsdos", {}, files)) << "imgtool 35 tracks, files " << files;
        EXPECT_TRUE(imgtool_judged("coco_jvc_rsdos", {"--tracks=40"}, files)) << "imgtool 40 tracks, files " << files;
    }
}

TEST_F(DiskBasicRule, Os9DisketteAndRandomBytesFail) {
    for (unsigned seed = 1; seed <= 20; ++seed) EXPECT_FALSE(judged(random_image(seed))) << "seed " << seed;
    EXPECT_FALSE(judged(Bytes(COCO_IMAGE_BYTES, 0x00))) << "a diskette of zeros";
    // A blank directory track beside another system's first sector.
    Bytes identified = blank_coco_image();
    identified[0] = 0x00;
    identified[1] = 0x02;
    identified[2] = 0x76;
    EXPECT_FALSE(judged(identified)) << "blank track 17, data in track 0";
    // A directory of sound entries over a table that is mostly not Disk BASIC's.
    CocoImage foreign;
    foreign.file("HELLO   BAS", 100);
    std::fill(gat_of(foreign.bytes) + 20, gat_of(foreign.bytes) + 68, 0x80);
    EXPECT_FALSE(judged(foreign.bytes)) << "a table of strays";
    CocoImage odd_entry;
    odd_entry.file("HELLO   BAS", 100).file("ODD     BIN", 100, 7);
    EXPECT_FALSE(judged(odd_entry.bytes)) << "file type 7";

    REQUIRE_IMGTOOL();
    EXPECT_FALSE(imgtool_judged("coco_jvc_os9", {}, false)) << "new OS-9 diskette";
    EXPECT_FALSE(imgtool_judged("coco_jvc_os9", {}, true)) << "OS-9 diskette with files";
}

// A diskette whose only file reads fine but whose table is not Disk BASIC's.
Bytes foreign_disk() {
    CocoImage disk;
    disk.file("HELLO   TXT", 5, 3, 0xFF);
    std::copy_n("A\rB\rC", 5, disk.bytes.begin());
    std::fill(gat_of(disk.bytes) + 20, gat_of(disk.bytes) + 68, 0x80);
    return disk.bytes;
}

TEST(ForeignDiskette, ListsWithTheMessageAndRefusesEveryWriteBeforeWriting) {
    const std::vector<ScriptedOperation> operations = {
        {"copy to COCO", [](Scenario& s) { pick(copy_from(s, 'm')).press('a'); },
         " Copy File - COCO disk is not a Disk BASIC disk while opening file", true},
        {"wildcard copy to COCO", [](Scenario& s) { pick_pattern(copy_from(s, 'm'), "*.*").press('a'); },
         " Copy File - COCO disk is not a Disk BASIC disk while opening file", true},
        // The COCO pickers list nothing to erase or convert, and say why.
        {"erase", [](Scenario& s) { pick(erase_on(s, 'c')); }, " COCO disk is not a Disk BASIC disk", false},
        {"insert line feeds", [](Scenario& s) { pick(s.press('i').press('c')); },
         " COCO disk is not a Disk BASIC disk", false},
    };
    const Bytes disk = foreign_disk();
    expect_each_leaves_all_as_it_was(disk, operations, "NEW.TXT", "text\r");
    // The listing: no entries, the message in hi_text on the message line.
    Scenario s;
    const auto image = s.path("coco.dsk");
    write_file(image, disk);
    s.mount('B', image);
    s.press('d').press('c');
    s.run_until_idle();
    EXPECT_EQ(s.message(), " COCO disk is not a Disk BASIC disk");
    EXPECT_EQ(s.attr(24, 1), hi_text());
    EXPECT_EQ(rtrim(s.text(5, 1, 78)), "COCO Directory of B:");  // and no free granules to offer
    EXPECT_EQ(dir_store.files_loaded, 0u);
    EXPECT_EQ(read_file(image), disk);
}

// The writes of the COCO file system themselves, whoever calls them.
TEST_F(DiskBasicRule, EveryWriteOfTheFileSystemIsRefusedBeforeItWrites) {
    struct Write {
        const char* what;
        void (*run)();
        Phrase phrase;
    };
    const Write writes[] = {
        {"new file", [] { coco_open("NEW.BIN", COCO_MACHINE_LANGUAGE); }, PH_OPENING},
        {"replacing a file", [] { coco_open("HELLO.TXT", COCO_ASCII_TEXT); }, PH_OPENING},
        {"delete", [] { delete_coco_file("HELLO.TXT"); }, PH_DELETING},
        {"rename", [] { rename_coco_file("HELLO.TXT", "BYE.TXT"); }, PH_RENAMING},
    };
    const Bytes disk = foreign_disk();
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        write_image(disk);
        const ErrorState error = expect_abort(w.run);
        EXPECT_EQ(error.error_type, ERROR_PROGRAM);
        EXPECT_EQ(error.error_code, PE_NOT_DISK_BASIC);
        EXPECT_EQ(error.phrase, w.phrase);
        EXPECT_EQ(count(host::DiskOp::Write), 0);
        EXPECT_EQ(image_bytes(), disk);
        coco_release_all();
    }
    EXPECT_EQ(read_coco_file("HELLO.TXT"), Bytes({'A', '\r', 'B', '\r', 'C'}));
}

TEST(ForeignDiskette, FormatStillMakesItADiskBasicDiskette) {
    Scenario s;
    const auto image = s.path("coco.dsk");
    write_file(image, foreign_disk());
    s.mount('B', image);
    s.press('f').enter();
    s.run_until_idle();
    EXPECT_EQ(read_file(image), blank_coco_image());
}

}  // namespace
}  // namespace vk::test
