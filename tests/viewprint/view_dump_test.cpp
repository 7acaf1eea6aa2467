#include <gtest/gtest.h>

#include <string>

#include "dump/dump_line.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "support/scenario.h"
#include "ui/colors.h"
#include "viewprint/output_mode.h"
#include "viewprint/view.h"

namespace vk::test {
namespace {

const std::string HELLO("Hello, world!\r\n\0\0\0", 18);
const std::string HELLO_LINE = "0000:48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 00 00 00  Hello, world!.....";

// Views the MS-DOS file A:\name in dump mode up to the end prompt, where the
// key script runs out with the window still open.
void dump_to_end_prompt(Scenario& s, const std::string& name, const std::string& bytes) {
    s.write_msdos_file(name, bytes);
    settings.current_dir = "A:\\";
    dump_line_reset();
    EXPECT_THROW(view_file(Side::MSDOS, DUMP_MODE, name), ScriptExhausted);
}

// Interior row r (1 to 21) of the view window.
std::string interior_row(const Scenario& s, int r) { return s.text(r + 1, 1, 78); }

TEST(ViewDump, EighteenBytesMakeOneFullLine) {
    Scenario s;
    ASSERT_EQ(HELLO_LINE.size(), 78u);
    dump_to_end_prompt(s, "HELLO.TXT", HELLO);
    EXPECT_EQ(interior_row(s, 1), HELLO_LINE);
    for (int c = 1; c <= 78; ++c) EXPECT_EQ(s.attr(2, c), normal_text()) << c;
    EXPECT_EQ(interior_row(s, 2), std::string(78, ' '));
    EXPECT_EQ(s.message(), " End of view for file HELLO.TXT - SPACE to exit");
    EXPECT_EQ(recovery_state.open_window_count, 1);
}

TEST(ViewDump, NineteenthByteStartsAPartialLine) {
    Scenario s;
    dump_to_end_prompt(s, "HELLO19.TXT", HELLO + "A");
    EXPECT_EQ(interior_row(s, 1), HELLO_LINE);
    EXPECT_EQ(interior_row(s, 2), "0012:41 " + std::string(51, ' ') + " A" + std::string(17, ' '));
    // The character column of the partial line is aligned with the full one.
    EXPECT_EQ(s.ch(3, 61), 'A');
    EXPECT_EQ(interior_row(s, 3), std::string(78, ' '));
}

TEST(ViewDump, EmptyFileShowsNoLine) {
    Scenario s;
    dump_to_end_prompt(s, "EMPTY.TXT", "");
    for (int r = 1; r <= 21; ++r) EXPECT_EQ(interior_row(s, r), std::string(78, ' ')) << r;
    EXPECT_EQ(s.message(), " End of view for file EMPTY.TXT - SPACE to exit");
}

TEST(ViewDump, HexFieldShowsHighBytesAndTheCharacterColumnAFullStop) {
    Scenario s;
    dump_to_end_prompt(s, "HIGH.BIN", "\x80\xff\x7e");
    EXPECT_EQ(interior_row(s, 1).substr(0, 14), "0000:80 FF 7E ");
    EXPECT_EQ(interior_row(s, 1).substr(60, 3), "..~");
}

TEST(ViewDump, OffsetsWrapAt64K) {
    Scenario s;
    // Line 14563 starts at byte 262134, which shows as FFF6; the next line
    // starts at 262152, which shows as 0008.
    std::string bytes;
    for (int i = 0; i < 262170; ++i) bytes += static_cast<char>(i % 251);
    dump_to_end_prompt(s, "BIG.BIN", bytes);
    EXPECT_EQ(interior_row(s, 20).substr(0, 5), "FFF6:");
    EXPECT_EQ(interior_row(s, 21).substr(0, 5), "0008:");
    EXPECT_EQ(interior_row(s, 19).substr(0, 5), "FFE4:");
    // The last line's first byte: 262152 % 251.
    char group[4];
    std::snprintf(group, sizeof group, "%02X", 262152 % 251);
    EXPECT_EQ(interior_row(s, 21).substr(5, 2), group);
}

}  // namespace
}  // namespace vk::test
