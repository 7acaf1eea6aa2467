// Copying every file that matches a pattern typed with F5, and the summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/state_probes.h"
#include "support/transfer_scenario.h"
#include "transfer/wildcard.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

struct PatternCase {
    const char* typed;
    const char* shown;  // the pattern text of the summary
    Names copied;
};

// Every pattern on the same COCO diskette, copied to an empty A:.
TEST(WildcardCopy, CocoPatternsCopyTheirMatchesAndSummarise) {
    const PatternCase cases[] = {
        {"*.*", "????????.???", {"ABC.BAS", "ABC.TXT", "ABCD.BAS", "AX.BAS", "B.BAS", "README"}},
        {"*", "????????", {"README"}},
        {"A*.BAS", "A???????.BAS", {"ABC.BAS", "ABCD.BAS", "AX.BAS"}},
        {"ABC.*", "ABC.???", {"ABC.BAS", "ABC.TXT"}},
        {"*.bas", "????????.BAS", {"ABC.BAS", "ABCD.BAS", "AX.BAS", "B.BAS"}},
        {"Z*.*", "Z???????.???", {}},
    };
    CocoImage disk;
    disk.file("ABC     BAS", 10).file("ABC     TXT", 20).file("AX      BAS", 30);
    disk.file("B       BAS", 2305).file("README     ", 50).file("ABCD    BAS", 0);
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s;
        mount_coco(s, disk);
        pick_pattern(copy_from(s, 'c'), c.typed);
        s.run_until_idle();
        const std::string count = std::to_string(c.copied.size());
        EXPECT_EQ(s.message(),
                  " " + count + " file(s) selected by wildcard, " + count + " file(s) copied (" + c.shown + ")");
        EXPECT_EQ(menu_title(s), "[ Copy File Menu ]");
        EXPECT_EQ(host_files(s.msdos), c.copied);
        for (const std::string& name : c.copied) {
            const Bytes data = read_coco_file(name);
            EXPECT_EQ(s.read_msdos_file(name), std::string(data.begin(), data.end())) << name;
        }
    }
}

// A.BAS and C.BAS fit on the COCO diskette, B.BAS does not: three selected,
// two copied, and the refusal of B.BAS gives way to the summary.
TEST(WildcardCopy, AFileWithoutRoomIsSkippedAndTheRunGoesOn) {
    Scenario s;
    CocoImage disk;
    disk.file("FILLER  BIN", 66 * 2304);
    mount_coco(s, disk);
    s.write_msdos_file("A.BAS", std::string(100, 'a'));
    s.write_msdos_file("B.BAS", std::string(3 * 2304, 'b'));
    s.write_msdos_file("C.BAS", std::string(2304, 'c'));
    s.write_msdos_file("NOTES.TXT", "n");
    pick_pattern(copy_from(s, 'm'), "*.bas").enter();
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 3 file(s) selected by wildcard, 2 file(s) copied (????????.BAS)");
    EXPECT_EQ(read_coco_file("A.BAS"), Bytes(100, 'a'));
    EXPECT_EQ(read_coco_file("C.BAS"), Bytes(2304, 'c'));
    expect_abort([] { read_coco_file("B.BAS"); });
}

// The second of three files cannot be written over (a read-only MS-DOS
// file): the first stays copied, the third is not copied, no summary is
// shown, and the read-only file is as it was.
TEST(WildcardCopy, AnErrorEndsTheRunWithoutSummary) {
    Scenario s;
    CocoImage disk;
    disk.file("A       BAS", 10).file("B       BAS", 10).file("D       BAS", 10);
    mount_coco(s, disk);
    s.write_msdos_file("B.BAS", "read-only");
    fs::permissions(s.msdos / "B.BAS", fs::perms::owner_read);
    pick_pattern(copy_from(s, 'c'), "*.*");
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Copy File - Output disk is full while opening file");
    EXPECT_TRUE(primary_menu_on_first_item(s));
    EXPECT_EQ(host_files(s.msdos), (Names{"A.BAS", "B.BAS"}));
    EXPECT_EQ(s.read_msdos_file("B.BAS"), "read-only");
    EXPECT_EQ(host::open_handle_count(), 0);
}

// Names MS-DOS cannot hold (a blank, a plus sign, a second period, a name of
// blanks) are passed over like files without room: the run goes on, the
// summary counts them as selected and not copied, and nothing is created
// for them on the MS-DOS side.
TEST(WildcardCopy, NamesMsdosCannotHoldAreSkippedAndCounted) {
    struct Case {
        const char* what;
        std::vector<const char*> entries;
        const char* pattern;
        const char* summary;
        Names copied;
    };
    const Case cases[] = {
        {"bad characters",
         {"A       BAS", "B+C     BAS", "D       BAS", "E.F     BAS"},
         "*.*",
         " 4 file(s) selected by wildcard, 2 file(s) copied (????????.??\?)",
         {"A.BAS", "D.BAS"}},
        {"a name of blanks",
         {"A       BAS", "        BAS", "B       BAS", "           "},
         "*.*",
         " 4 file(s) selected by wildcard, 2 file(s) copied (????????.??\?)",
         {"A.BAS", "B.BAS"}},
        // The entry itself is the file of the run, not SP.B: it is refused
        // for its blank and SP.B stays where it is.
        {"a blank inside",
         {"SP      B  ", "SP CE   B B"},
         "SP?CE.B?B",
         " 1 file(s) selected by wildcard, 0 file(s) copied (SP?CE.B?B)",
         {}},
        {"a blank in the extension",
         {"TUPPLE   BB", "TUPPLE  B  "},
         "TUPPLE.*",
         " 2 file(s) selected by wildcard, 1 file(s) copied (TUPPLE.??\?)",
         {"TUPPLE.B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        CocoImage disk;
        for (const char* entry : c.entries) disk.file(entry, 100);
        mount_coco(s, disk);
        pick_pattern(copy_from(s, 'c'), c.pattern);
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.summary);
        EXPECT_EQ(menu_title(s), "[ Copy File Menu ]");
        EXPECT_EQ(host_files(s.msdos), c.copied);
        EXPECT_EQ(host::open_handle_count(), 0);
    }
}

// A diskette Disk BASIC wrote, with TALK COM.BAS between good files: the
// five others are copied byte for byte, TALK COM.BAS is counted and left.
TEST(WildcardCopy, ADiskWithABlankInANameCopiesTheOthers) {
    const Bytes fixture = read_file(fs::path(VESKAROT_SOURCE_DIR) / "tests/fixtures/SAMPLE.DSK");
    ASSERT_FALSE(fixture.empty()) << "fixture SAMPLE.DSK missing";
    Scenario s;
    CocoImage disk;
    disk.bytes = fixture;  // a copy: the fixture itself is never written
    mount_coco(s, disk);
    pick_pattern(copy_from(s, 'c'), "*.*");
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 6 file(s) selected by wildcard, 5 file(s) copied (????????.??\?)");
    const Names copied = {"COMPART.BAS", "COMPARTA.BAS", "JEN.BAS", "JENA.BAS", "TALKCOMA.BAS"};
    EXPECT_EQ(host_files(s.msdos), copied);
    for (const std::string& name : copied) {
        const Bytes data = read_coco_file(name);
        EXPECT_FALSE(data.empty()) << name;
        EXPECT_EQ(s.read_msdos_file(name), std::string(data.begin(), data.end())) << name;
    }
}

}  // namespace
}  // namespace vk::test
