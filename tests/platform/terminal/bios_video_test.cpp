#include "platform/terminal/bios_video.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/text_screen.h"
#include "support/fake_console.h"

namespace vk::host {
namespace {

// Every cell gets a character naming its row and an attribute naming its column.
void fill_screen() {
    TextScreen& screen = text_screen();
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            screen.char_at(row, col) = static_cast<std::uint8_t>('A' + row);
            screen.attr_at(row, col) = static_cast<std::uint8_t>(col);
        }
}

class BiosVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        text_screen_reset();
        text_screen().video_mode = 3;
        install_console(&console_);
    }
    void TearDown() override { install_console(nullptr); }
    test::FakeConsole console_;
};

TEST_F(BiosVideoTest, CursorSetAndGet) {
    bios_set_cursor(12, 34, 0);
    int row = 0;
    int col = 0;
    bios_get_cursor(0, row, col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 34);
}

TEST_F(BiosVideoTest, CursorShapeHidesAndShows) {
    bios_set_cursor_shape(0x0F, 0x00);
    EXPECT_FALSE(text_screen().cursor_visible());
    bios_set_cursor_shape(0x06, 0x07);
    EXPECT_TRUE(text_screen().cursor_visible());
}

TEST_F(BiosVideoTest, WriteCountTimesWithoutMovingTheCursor) {
    bios_set_cursor(3, 10, 0);
    bios_write_char_attr('*', 0x1E, 5, 0);
    const TextScreen& screen = text_screen();
    for (int col = 10; col < 15; ++col) {
        EXPECT_EQ(screen.char_at(3, col), '*');
        EXPECT_EQ(screen.attr_at(3, col), 0x1E);
    }
    EXPECT_EQ(screen.char_at(3, 15), ' ');
    EXPECT_EQ(screen.char_at(3, 9), ' ');
    EXPECT_EQ(screen.cursor_row, 3);
    EXPECT_EQ(screen.cursor_col, 10);
}

TEST_F(BiosVideoTest, WritePastTheRowGoesOnInTheNextRow) {
    bios_set_cursor(0, 78, 0);
    bios_write_char_attr('#', 0x07, 4, 0);
    const TextScreen& screen = text_screen();
    EXPECT_EQ(screen.char_at(0, 78), '#');
    EXPECT_EQ(screen.char_at(0, 79), '#');
    EXPECT_EQ(screen.char_at(1, 0), '#');
    EXPECT_EQ(screen.char_at(1, 1), '#');
    EXPECT_EQ(screen.char_at(1, 2), ' ');
}

TEST_F(BiosVideoTest, WriteIsClippedAtTheEndOfTheScreen) {
    bios_set_cursor(24, 77, 0);
    bios_write_char_attr('#', 0x4F, 1000, 0);
    const TextScreen& screen = text_screen();
    EXPECT_EQ(screen.char_at(24, 77), '#');
    EXPECT_EQ(screen.char_at(24, 79), '#');
    EXPECT_EQ(screen.attr_at(24, 79), 0x4F);
    EXPECT_EQ(screen.char_at(24, 76), ' ');
    EXPECT_EQ(screen.char_at(0, 0), ' ');  // nothing wrapped around
}

TEST_F(BiosVideoTest, CursorOffTheScreenWritesNothingAndReadsABlank) {
    fill_screen();
    TextScreen before = text_screen();
    bios_set_cursor(25, 0, 0);
    bios_write_char_attr('#', 0x4F, 3, 0);
    bios_set_cursor(-1, 5, 0);
    bios_write_char_attr('#', 0x4F, 3, 0);
    EXPECT_EQ(text_screen().memory, before.memory);
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bios_read_char_attr(0, ch, attr);
    EXPECT_EQ(ch, ' ');
    EXPECT_EQ(attr, 0x07);
}

TEST_F(BiosVideoTest, ReadsTheCellAtTheCursor) {
    fill_screen();
    bios_set_cursor(7, 42, 0);
    std::uint8_t ch = 0;
    std::uint8_t attr = 0;
    bios_read_char_attr(0, ch, attr);
    EXPECT_EQ(ch, 'A' + 7);
    EXPECT_EQ(attr, 42);
}

// The rectangle is rows 2-5, columns 10-20; each case names, for each of its
// rows, which original row it shows afterwards (-1: a blank line).
TEST_F(BiosVideoTest, ScrollRectangle) {
    struct Row {
        const char* what;
        bool up;
        int lines;
        std::vector<int> shows;
    };
    const std::vector<Row> rows = {
        {"up 1", true, 1, {3, 4, 5, -1}},
        {"up 3", true, 3, {5, -1, -1, -1}},
        {"up 0 clears", true, 0, {-1, -1, -1, -1}},
        {"up 4 clears", true, 4, {-1, -1, -1, -1}},
        {"up beyond the height clears", true, 9, {-1, -1, -1, -1}},
        {"down 1", false, 1, {-1, 2, 3, 4}},
        {"down 2", false, 2, {-1, -1, 2, 3}},
        {"down 0 clears", false, 0, {-1, -1, -1, -1}},
        {"down beyond the height clears", false, 7, {-1, -1, -1, -1}},
    };
    for (const Row& row : rows) {
        fill_screen();
        if (row.up)
            bios_scroll_up(2, 10, 5, 20, row.lines, 0x1F);
        else
            bios_scroll_down(2, 10, 5, 20, row.lines, 0x1F);
        const TextScreen& screen = text_screen();
        for (int r = 2; r <= 5; ++r) {
            int source = row.shows[static_cast<std::size_t>(r - 2)];
            for (int col = 10; col <= 20; ++col) {
                if (source < 0) {
                    EXPECT_EQ(screen.char_at(r, col), ' ') << row.what << " row " << r;
                    EXPECT_EQ(screen.attr_at(r, col), 0x1F) << row.what << " row " << r;
                } else {
                    EXPECT_EQ(screen.char_at(r, col), 'A' + source) << row.what << " row " << r;
                    EXPECT_EQ(screen.attr_at(r, col), col) << row.what << " row " << r;
                }
            }
            // The columns beside the rectangle do not move.
            EXPECT_EQ(screen.char_at(r, 9), 'A' + r) << row.what;
            EXPECT_EQ(screen.char_at(r, 21), 'A' + r) << row.what;
        }
        EXPECT_EQ(screen.char_at(1, 15), 'A' + 1) << row.what;
        EXPECT_EQ(screen.char_at(6, 15), 'A' + 6) << row.what;
    }
}

TEST_F(BiosVideoTest, ScrollOfTheWholeScreenAndBeyondItsEdges) {
    fill_screen();
    bios_scroll_up(0, 0, 24, 79, 0, 0x07);
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        ASSERT_EQ(text_screen().memory[static_cast<std::size_t>(i)], ' ');
        ASSERT_EQ(text_screen().memory[static_cast<std::size_t>(i + 1)], 0x07);
    }
    fill_screen();
    bios_scroll_up(20, 70, 30, 90, 1, 0x07);  // cut to rows 20-24, columns 70-79
    EXPECT_EQ(text_screen().char_at(20, 75), 'A' + 21);
    EXPECT_EQ(text_screen().char_at(24, 79), ' ');
    EXPECT_EQ(text_screen().char_at(24, 69), 'A' + 24);
}

TEST_F(BiosVideoTest, VideoModeFollowsTheConsole) {
    EXPECT_EQ(bios_get_video_mode(), 3);
    console_.colour = false;
    EXPECT_EQ(bios_get_video_mode(), 7);
}

TEST_F(BiosVideoTest, SetModeClearsTheScreen) {
    fill_screen();
    bios_set_cursor(10, 10, 0);
    bios_set_video_mode(3);
    const TextScreen& screen = text_screen();
    for (int i = 0; i < SCREEN_BYTES; i += 2) {
        ASSERT_EQ(screen.memory[static_cast<std::size_t>(i)], ' ');
        ASSERT_EQ(screen.memory[static_cast<std::size_t>(i + 1)], 0x07);
    }
    EXPECT_EQ(screen.video_mode, 3);
    EXPECT_EQ(screen.cursor_row, 0);
    EXPECT_EQ(screen.cursor_col, 0);
}

TEST_F(BiosVideoTest, SetActivePage) {
    bios_set_active_page(0);
    EXPECT_EQ(text_screen().active_page, 0);
}

TEST_F(BiosVideoTest, EchoWritesKeepingTheCellAttribute) {
    text_screen().attr_at(5, 10) = 0x1E;
    text_screen().attr_at(5, 11) = 0x70;
    bios_set_cursor(5, 10, 0);
    dos_console_echo('H');
    dos_console_echo('i');
    const TextScreen& screen = text_screen();
    EXPECT_EQ(screen.char_at(5, 10), 'H');
    EXPECT_EQ(screen.attr_at(5, 10), 0x1E);
    EXPECT_EQ(screen.char_at(5, 11), 'i');
    EXPECT_EQ(screen.attr_at(5, 11), 0x70);
    EXPECT_EQ(screen.cursor_col, 12);
}

TEST_F(BiosVideoTest, EchoStopsAtTheLastColumn) {
    bios_set_cursor(5, 78, 0);
    dos_console_echo('a');
    dos_console_echo('b');
    dos_console_echo('c');
    const TextScreen& screen = text_screen();
    EXPECT_EQ(screen.char_at(5, 78), 'a');
    EXPECT_EQ(screen.char_at(5, 79), 'c');
    EXPECT_EQ(screen.char_at(6, 0), ' ');
    EXPECT_EQ(screen.cursor_col, 79);
}

TEST_F(BiosVideoTest, EchoBackspaceMovesLeftWithoutErasing) {
    bios_set_cursor(5, 1, 0);
    dos_console_echo('x');
    dos_console_echo(8);
    EXPECT_EQ(text_screen().cursor_col, 1);
    EXPECT_EQ(text_screen().char_at(5, 1), 'x');
    dos_console_echo(8);
    dos_console_echo(8);
    EXPECT_EQ(text_screen().cursor_col, 0);
}

TEST_F(BiosVideoTest, EchoBellBeepsAndWritesNothing) {
    bios_set_cursor(5, 5, 0);
    dos_console_echo(7);
    EXPECT_EQ(console_.beeps, 1);
    EXPECT_EQ(text_screen().char_at(5, 5), ' ');
    EXPECT_EQ(text_screen().cursor_col, 5);
}

TEST_F(BiosVideoTest, EchoCarriageReturnAndLineFeed) {
    bios_set_cursor(5, 30, 0);
    dos_console_echo(13);
    dos_console_echo(10);
    EXPECT_EQ(text_screen().cursor_row, 6);
    EXPECT_EQ(text_screen().cursor_col, 0);
}

TEST_F(BiosVideoTest, EchoLineFeedOnTheLastRowScrollsTheScreen) {
    fill_screen();
    bios_set_cursor(24, 0, 0);
    dos_console_echo(10);
    const TextScreen& screen = text_screen();
    EXPECT_EQ(screen.cursor_row, 24);
    EXPECT_EQ(screen.char_at(0, 0), 'A' + 1);
    EXPECT_EQ(screen.char_at(23, 0), 'A' + 24);
    EXPECT_EQ(screen.char_at(24, 0), ' ');
}

}  // namespace
}  // namespace vk::host

namespace vk::host {
namespace {

// A string goes cell by cell from the cursor, which moves right after each
// character until the last column, where the rest of the string lands; a
// cursor off the screen writes nothing.
TEST_F(BiosVideoTest, WriteStringMovesTheCursorUpToTheLastColumn) {
    struct Case {
        int row, col;
        const char* text;
        const char* row_after;  // columns 74 to 79 of the row
        int cursor_col;
    };
    const Case cases[] = {
        {3, 74, "abc", "abcAAA", 77},
        {3, 76, "abcd", "AAabcd", 79},
        {3, 77, "abcdef", "AAAabf", 79},  // d and e land in column 79, then f
        {25, 74, "abc", "AAAAAA", 77},    // below the screen: nothing written
    };
    for (const Case& c : cases) {
        text_screen_reset();
        TextScreen& screen = text_screen();
        for (int col = 74; col < SCREEN_COLS; ++col) screen.char_at(3, col) = 'A';
        bios_set_cursor(c.row, c.col, 0);
        bios_write_string(c.text, 0x1E, 0);
        std::string after;
        for (int col = 74; col < SCREEN_COLS; ++col) after += static_cast<char>(screen.char_at(3, col));
        EXPECT_EQ(after, c.row_after) << c.text;
        int row = 0, col = 0;
        bios_get_cursor(0, row, col);
        EXPECT_EQ(col, c.cursor_col) << c.text;
    }
}

}  // namespace
}  // namespace vk::host
