#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "errors/error_state.h"
#include "linefeed/linefeed.h"
#include "platform/dos/dos.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "support/transfer_scenario.h"
#include "ui/colors.h"
#include "ui/window.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Insert or Remove, MSDOS, and Enter on the first file of the listing.
void convert_first_file(Scenario& s, int mode) { s.press(mode == LF_INSERT ? 'i' : 'r').press('m').enter(); }

struct ConversionCase {
    int mode;
    std::string before;
    std::string after;
    const char* message;
};

TEST(ConvertMsdos, EachByteIsJudgedAloneAndTheCountReported) {
    const ConversionCase cases[] = {
        {LF_INSERT, "A\rB\r", "A\r\nB\r\n", " 2 linefeeds inserted into MSDOS file TEXT.TXT"},
        {LF_REMOVE, "A\r\nB\r\n", "A\rB\r", " 2 linefeeds removed from MSDOS file TEXT.TXT"},
        {LF_INSERT, "A\r\nB\r\n", "A\r\n\nB\r\n\n", " 2 linefeeds inserted into MSDOS file TEXT.TXT"},
        {LF_REMOVE, "\nA\n\nB\r", "AB\r", " 3 linefeeds removed from MSDOS file TEXT.TXT"},
        {LF_REMOVE, "no line feed\r", "no line feed\r", " 0 linefeeds removed from MSDOS file TEXT.TXT"},
        {LF_INSERT, "", "", " 0 linefeeds inserted into MSDOS file TEXT.TXT"},
        {LF_REMOVE, "", "", " 0 linefeeds removed from MSDOS file TEXT.TXT"},
        {LF_INSERT, std::string("\t\x1A\xFF\x8D\0", 5), std::string("\t\x1A\xFF\x8D\0", 5),
         " 0 linefeeds inserted into MSDOS file TEXT.TXT"},
    };
    for (const ConversionCase& c : cases) {
        Scenario s;
        s.write_msdos_file("TEXT.TXT", c.before);
        convert_first_file(s, c.mode);
        s.run_until_idle();
        EXPECT_EQ(s.read_msdos_file("TEXT.TXT"), c.after) << c.message;
        EXPECT_EQ(s.message(), c.message);
        EXPECT_EQ(s.attr(24, 1), normal_text());
        EXPECT_FALSE(fs::exists(s.msdos / "IRLF1.$$$")) << c.message;
        EXPECT_EQ(host::open_handle_count(), 0);
    }
}

TEST(ConvertMsdos, MenusTitlesAndTheOperationOfEachSide) {
    Scenario s;
    s.press('i');
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 27, 25), "[ Insert Linefeeds Menu ]");
    EXPECT_EQ(s.text(3, 19, 40), "Insert linefeeds into an ASCII COCO file");
    EXPECT_EQ(error_state.operation, OP_INSERT_LF);

    Scenario remove;
    remove.press('r').press_ext(SCAN_RIGHT);
    remove.run_until_idle();
    EXPECT_EQ(remove.text(1, 27, 25), "[ Remove Linefeeds Menu ]");
    EXPECT_EQ(remove.text(3, 19, 41), "Remove linefeeds from an ASCII MSDOS file");
    EXPECT_EQ(error_state.operation, OP_REMOVE_LF);
}

TEST(ConvertMsdos, TheCountWrapsAtSixtyFiveThousandFiveHundredThirtySix) {
    Scenario s;
    s.write_msdos_file("BIG.TXT", std::string(65537, '\r'));
    convert_first_file(s, LF_INSERT);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 1 linefeeds inserted into MSDOS file BIG.TXT");
    EXPECT_EQ(s.read_msdos_file("BIG.TXT").size(), 2u * 65537u);
}

TEST(ConvertMsdos, ReadOnlySourceStaysAndTheTextIsInTheTemporaryFile) {
    Scenario s;
    s.write_msdos_file("LOCKED.TXT", "A\rB\r");
    fs::permissions(s.msdos / "LOCKED.TXT", fs::perms::owner_read | fs::perms::group_read);
    convert_first_file(s, LF_INSERT);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Insert Line Feeds - MSDOS access denied during file delete");
    EXPECT_EQ(s.attr(24, 1), hi_text());
    EXPECT_EQ(s.read_msdos_file("LOCKED.TXT"), "A\rB\r");
    EXPECT_EQ(s.read_msdos_file("IRLF1.$$$"), "A\r\nB\r\n");
    EXPECT_EQ(host::open_handle_count(), 0);
}

TEST(ConvertMsdos, ALeftOverTemporaryFileIsReplaced) {
    Scenario s;
    s.write_msdos_file("AA.TXT", "A\r\nB");
    s.write_msdos_file("IRLF1.$$$", "an earlier, longer conversion's left-overs");
    convert_first_file(s, LF_REMOVE);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 1 linefeeds removed from MSDOS file AA.TXT");
    EXPECT_EQ(s.read_msdos_file("AA.TXT"), "A\rB");
    EXPECT_FALSE(fs::exists(s.msdos / "IRLF1.$$$"));
}

TEST(ConvertMsdos, TheTemporaryFileItselfIsNotConverted) {
    Scenario s;
    s.write_msdos_file("IRLF1.$$$", "the only copy\r");
    convert_first_file(s, LF_INSERT);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Insert Line Feeds - Unable to open output file while opening file");
    EXPECT_EQ(s.read_msdos_file("IRLF1.$$$"), "the only copy\r");
    EXPECT_EQ(host::open_handle_count(), 0);
}

TEST(ConvertMsdos, EscapeInThePickerConvertsNothing) {
    Scenario s;
    s.write_msdos_file("TEXT.TXT", "A\rB\r");
    s.press('i').press('m').esc();
    s.run_until_idle();
    EXPECT_EQ(s.read_msdos_file("TEXT.TXT"), "A\rB\r");
    EXPECT_EQ(s.text(1, 27, 25), "[ Insert Linefeeds Menu ]");
    EXPECT_EQ(s.attr(2, 40), menu_selected());  // again on "MSDOS"
}

// The converted text takes the place of the file under the file's own host
// name: an alias stays an alias, a lower-case name lower case. The listing
// shows LOWER.TXT first, then MYNOTE~1.TXT.
TEST(ConvertMsdos, TheConvertedFileKeepsItsHostName) {
    struct Case {
        int record;
        const char* host_name;
        const char* message;
    };
    const Case cases[] = {
        {0, "lower.txt", " 1 linefeeds inserted into MSDOS file LOWER.TXT"},
        {1, "my notes.txt", " 1 linefeeds inserted into MSDOS file MYNOTE~1.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host_name);
        Scenario s;
        s.write_msdos_file("lower.txt", "L\r");
        s.write_msdos_file("my notes.txt", "M\r");
        fs::permissions(s.msdos / c.host_name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        pick(s.press('i').press('m'), c.record);
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.message);
        EXPECT_EQ(host_files(s.msdos), (std::vector<std::string>{"lower.txt", "my notes.txt"}));
        const std::string converted = c.record == 0 ? "L\r\n" : "M\r\n";
        EXPECT_EQ(s.read_msdos_file(c.host_name), converted);
        // It keeps its permissions too.
        EXPECT_EQ(fs::status(s.msdos / c.host_name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

TEST(ConvertMsdos, AFileInASubdirectoryIsConvertedThere) {
    Scenario s;
    fs::create_directory(s.msdos / "GAMES");
    s.write_msdos_file("GAMES/NOTE.TXT", "A\rB\r");
    s.press('o').press('d').type("games").enter().esc();
    convert_first_file(s, LF_INSERT);
    s.run_until_idle();
    std::string path;
    host::dos_get_current_directory(1, path);
    ASSERT_EQ(path, "GAMES");
    EXPECT_EQ(s.message(), " 2 linefeeds inserted into MSDOS file NOTE.TXT");
    EXPECT_EQ(s.read_msdos_file("GAMES/NOTE.TXT"), "A\r\nB\r\n");
    EXPECT_FALSE(fs::exists(s.msdos / "NOTE.TXT"));
    EXPECT_FALSE(fs::exists(s.msdos / "GAMES" / "IRLF1.$$$"));
}

}  // namespace
}  // namespace vk::test
