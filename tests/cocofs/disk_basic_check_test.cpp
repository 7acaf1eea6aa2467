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
    bool imgtool_judged(const std::string& format, const std::vector<std::string>& create_options, bool with_files) {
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
    for (int i = 0; i < 68; ++i)
        full.file((std::string("F") + std::to_string(100 + i) + "    DAT").c_str(), 2304, i % 4, i % 2 ? 0xFF : 0);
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
    // A directory of sound entries over a table that is mostly not Disk BASIC's.
    CocoImage foreign;
    foreign.file("HELLO   BAS", 100);
    std::fill(gat_of(foreign.bytes) + 20, gat_of(foreign.bytes) + 68, 0x80);
    EXPECT_FALSE(judged(foreign.bytes)) << "a table of strays";

    REQUIRE_IMGTOOL();
    EXPECT_FALSE(imgtool_judged("coco_jvc_os9", {}, false)) << "new OS-9 diskette";
    EXPECT_FALSE(imgtool_judged("coco_jvc_os9", {}, true)) << "OS-9 diskette with files";
}

// Other systems' marks beside Disk BASIC's directory track: foreign only
// where that track is none, and never for what the entries' type and flag
// bytes hold.
Bytes with_bytes(Bytes image, long at, std::initializer_list<int> bytes) {
    for (int b : bytes) image[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(b);
    return image;
}

// The identification sector imgtool gives a new 35-track OS-9 diskette.
const std::initializer_list<int> OS9_ID = {0x00, 0x02, 0x76, 0x12, 0x00, 0x4F, 0x00, 0x01, 0x00, 0x00,
                                           0x02, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x12};

Bytes shared_with_os9() {
    Bytes image = with_bytes(blank_coco_image(), 0, OS9_ID);
    std::fill_n(gat_of(image), 34, 0x00);  // granules 0-33 kept for OS-9
    std::fill(gat_of(image) + 68, gat_of(image) + 256, 0x00);
    return image;
}

TEST_F(DiskBasicRule, OtherSystemsMarksCountOnlyBesideABlankDirectoryTrack) {
    CocoImage odd;
    odd.file("HELLO   BAS", 100).file("\x8F\x8F ART     ", 100, 0x4A, 0x20).file("ODD     BIN", 100, 7, 0x02);
    CocoImage astray;
    astray.file("HELLO   BAS", 100);
    astray.bytes[static_cast<std::size_t>(coco_offset(17, 3) + 13)] = 90;
    std::fill_n(gat_of(astray.bytes), 68, 0xFF);
    const struct {
        const char* what;
        Bytes image;
        bool disk_basic;
    } cases[] = {
        {"OS-9 identification, blank track 17", with_bytes(blank_coco_image(), 0, OS9_ID), false},
        {"OS-9 identification of a bigger disk than the image",
         with_bytes(blank_coco_image(), 0,
                    {0x00, 0x05, 0x00, 0x12, 0x00, 0xA0, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x01,
                     0x00, 0x00, 0x12}),
         true},
        {"bytes in track 0 that identify nothing", with_bytes(blank_coco_image(), 0, {0x00, 0x02, 0x76}), true},
        {"FLEX information record, blank track 17",
         with_bytes(blank_coco_image(), 2 * 256 + 29, {1, 1, 34, 18, 0x02, 0x64, 3, 14, 86, 34, 18}), false},
        {"Dragon DOS directory track, blank track 17",
         with_bytes(blank_coco_image(), coco_offset(20, 1) + 252, {35, 18, 0xFF - 35, 0xFF - 18}), false},
        {"OS-9 identification, an entry off the disk", with_bytes(astray.bytes, 0, OS9_ID), false},
        {"an entry off the disk alone", astray.bytes, true},
        {"OS-9 identification, a table that keeps the OS-9 half", shared_with_os9(), true},
        {"type and flag bytes Disk BASIC never writes", odd.bytes, true},
    };
    for (const auto& c : cases) EXPECT_EQ(judged(c.image), c.disk_basic) << c.what;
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
        {"insert line feeds", [](Scenario& s) { pick(s.press('i').press('c')); }, " COCO disk is not a Disk BASIC disk",
         false},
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
