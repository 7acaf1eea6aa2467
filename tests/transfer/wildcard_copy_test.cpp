// Copying every file that matches a pattern typed with F5, and the summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "support/coco_disk.h"
#include "support/transfer_scenario.h"
#include "transfer/wildcard.h"

namespace vk::test {
namespace {

using Names = std::vector<std::string>;

TEST(WildcardMatch, QuestionMarksMatchAnythingOtherCharactersOnlyThemselves) {
    EXPECT_EQ(wildcard_match("HELLO   BAS", "????????BAS"), 1);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "H???????B??"), 1);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "HELLO   BAS"), 1);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "????????BAT"), 0);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "HELL    ???"), 0);  // a blank only matches a blank
    EXPECT_EQ(wildcard_match("hello   bas", "????????BAS"), 0);  // nor lower case upper case
}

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
        EXPECT_EQ(s.message(), " " + count + " file(s) selected by wildcard, " + count + " file(s) copied (" +
                                   c.shown + ")");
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

// The second of three files has a name MS-DOS refuses: the first stays
// copied, the third is not copied, and no summary is shown.
TEST(WildcardCopy, AnErrorEndsTheRunWithoutSummary) {
    Scenario s;
    CocoImage disk;
    disk.file("A       BAS", 10).file("B+C     BAS", 10).file("D       BAS", 10);
    mount_coco(s, disk);
    pick_pattern(copy_from(s, 'c'), "*.*");
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Copy File - Invalid MSDOS char (+) in filename B+C.BAS while opening file");
    EXPECT_TRUE(primary_menu_on_first_item(s));
    EXPECT_EQ(host_files(s.msdos), Names{"A.BAS"});
    EXPECT_EQ(host::open_handle_count(), 0);
}

}  // namespace
}  // namespace vk::test
