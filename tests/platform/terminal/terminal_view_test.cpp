#define NCURSES_NOMACROS 1
#include "platform/terminal/terminal_view.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "support/captured_terminal.h"

namespace vk::host {
namespace {

using test::CapturedTerminal;

// A busy screen: every row different, several attributes on every row.
TextScreen busy_screen() {
    TextScreen screen;
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col) {
            screen.char_at(row, col) = static_cast<std::uint8_t>('A' + (row + col) % 26);
            screen.attr_at(row, col) = static_cast<std::uint8_t>(col < 40 ? 0x07 : 0x1E);
        }
    screen.char_at(0, 0) = 0xC9;  // a double-line corner
    screen.cursor_start = 0x0F;   // hidden
    screen.cursor_end = 0x00;
    return screen;
}

class TerminalViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(terminal.ok()) << "no xterm-256color terminfo entry"; }
    CapturedTerminal terminal;
};

TEST_F(TerminalViewTest, TwoChangedCellsSendFarLessThanTheFirstFrame) {
    TerminalView view(terminal.colours());
    TextScreen screen = busy_screen();
    view.draw(screen);
    std::size_t first = terminal.bytes_sent();

    screen.char_at(10, 20) = 'x';
    screen.attr_at(12, 50) = 0x70;
    view.draw(screen);
    std::size_t change = terminal.bytes_sent() - first;

    EXPECT_GT(first, 2000u);
    EXPECT_GT(change, 0u);
    EXPECT_LT(change, 64u) << "first frame " << first;
}

// A menu bar's highlight moving from one item to the next, on the pinned
// xterm-256color: the terminal gets the two items' text and the short gap
// between them, with a cursor move and the colour changes, and nothing else.
TEST_F(TerminalViewTest, AHighlightMoveSendsLittleMoreThanTheTwoItems) {
    TerminalView view(terminal.colours());
    TextScreen screen = busy_screen();
    const std::string old_item = " Copy ";
    const std::string new_item = " Directory ";
    const auto put = [&](int col, const std::string& text, std::uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            screen.char_at(1, col + static_cast<int>(i)) = static_cast<std::uint8_t>(text[i]);
            screen.attr_at(1, col + static_cast<int>(i)) = attr;
        }
    };
    put(2, old_item, 0x70);
    put(10, new_item, 0x1F);
    view.draw(screen);
    const std::size_t before = terminal.bytes_sent();

    put(2, old_item, 0x1F);
    put(10, new_item, 0x70);
    view.draw(screen);
    const std::string sent = terminal.output().substr(before);

    EXPECT_NE(sent.find("Copy"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Directory"), std::string::npos) << sent;
    // The cells from the first changed one to the last (ncurses writes over
    // a gap this short rather than move), one cursor move (ESC [ row ; col H)
    // and, at each of the four edges of style, a reset and two colours: not
    // a whole row, which would send 80 cells and more.
    const std::size_t span_cells = 10 + new_item.size() - 2;
    EXPECT_LE(sent.size(), span_cells + 8 + 4 * 20) << sent;
}

// The view compares the model with its own copy of the screen and hands
// ncurses only the cells that changed: a cell the model left alone is not
// written again (ncurses' own comparison hides the difference in the bytes,
// not in the work).
TEST_F(TerminalViewTest, CellsTheModelLeftAloneAreNotWrittenAgain) {
    TerminalView view(terminal.colours());
    TextScreen screen = busy_screen();
    view.draw(screen);
    // A mark written past the view: only a view that writes the cell again
    // puts the model's character back over it.
    mvwaddch(stdscr, 5, 5, '#');
    screen.char_at(6, 6) = '*';
    view.draw(screen);
    EXPECT_EQ(terminal.cell(5, 5).ch, U'#');
    EXPECT_EQ(terminal.cell(6, 6).ch, U'*');
}

TEST_F(TerminalViewTest, UnchangedModelSendsNothing) {
    TerminalView view(terminal.colours());
    TextScreen screen = busy_screen();
    view.draw(screen);
    std::size_t first = terminal.bytes_sent();
    view.draw(screen);
    EXPECT_EQ(terminal.bytes_sent(), first);
}

TEST_F(TerminalViewTest, InvalidateSendsTheWholeScreenAgain) {
    TerminalView view(terminal.colours());
    TextScreen screen = busy_screen();
    view.draw(screen);
    std::size_t first = terminal.bytes_sent();
    view.invalidate();
    view.draw(screen);
    EXPECT_GT(terminal.bytes_sent() - first, first / 2);
}

TEST_F(TerminalViewTest, CellsCarryUnicodeAndTheirStyle) {
    TerminalView view(terminal.colours());
    TextScreen screen;
    screen.char_at(0, 0) = 0xC9;    // ╔
    screen.attr_at(0, 0) = 0x1E;    // yellow on blue
    screen.char_at(0, 1) = 0x10;    // ►
    screen.attr_at(0, 1) = 0x9C;    // blinking bright red on blue
    screen.char_at(24, 79) = 0xB1;  // ▒ in the last cell
    screen.attr_at(24, 79) = 0x70;
    screen.char_at(3, 3) = 0;  // shown as a blank
    view.draw(screen);

    ASSERT_TRUE(terminal.colours().bright);
    CapturedTerminal::Cell corner = terminal.cell(0, 0);
    EXPECT_EQ(corner.ch, U'\u2554');
    EXPECT_EQ(corner.pair, colour_pair(11, 4, true));
    EXPECT_EQ(corner.attrs, 0u);
    CapturedTerminal::Cell marker = terminal.cell(0, 1);
    EXPECT_EQ(marker.ch, U'\u25BA');
    EXPECT_EQ(marker.pair, colour_pair(9, 4, true));
    EXPECT_EQ(marker.attrs, static_cast<unsigned long>(A_BLINK));
    CapturedTerminal::Cell last = terminal.cell(24, 79);
    EXPECT_EQ(last.ch, U'\u2592');
    EXPECT_EQ(last.pair, colour_pair(0, 7, true));
    EXPECT_EQ(terminal.cell(3, 3).ch, U' ');
}

TEST_F(TerminalViewTest, MonochromeModeDrawsAdapterAttributes) {
    TerminalView view(terminal.colours());
    TextScreen screen;
    screen.video_mode = 7;
    screen.char_at(1, 0) = 'R';
    screen.attr_at(1, 0) = 0x70;
    screen.char_at(1, 1) = 'U';
    screen.attr_at(1, 1) = 0x01;
    screen.char_at(1, 2) = 'B';
    screen.attr_at(1, 2) = 0x0F;
    screen.char_at(1, 3) = 'H';
    screen.attr_at(1, 3) = 0x00;
    view.draw(screen);

    EXPECT_EQ(terminal.cell(1, 0).attrs, static_cast<unsigned long>(A_REVERSE));
    EXPECT_EQ(terminal.cell(1, 1).attrs, static_cast<unsigned long>(A_UNDERLINE));
    EXPECT_EQ(terminal.cell(1, 2).attrs, static_cast<unsigned long>(A_BOLD));
    EXPECT_EQ(terminal.cell(1, 3).ch, U' ');
    EXPECT_EQ(terminal.cell(1, 0).pair, colour_pair(7, 0, true));
}

TEST_F(TerminalViewTest, SmallerTerminalShowsWhatFitsAndIsWholeAgainWhenEnlarged) {
    TerminalView view(terminal.colours());
    TextScreen screen = busy_screen();
    view.draw(screen);

    terminal.resize(20, 70);
    screen.char_at(5, 5) = '1';    // inside the part that fits
    screen.char_at(22, 75) = '2';  // outside it
    view.draw(screen);
    EXPECT_EQ(terminal.cell(5, 5).ch, U'1');
    EXPECT_EQ(terminal.cell(19, 69).ch, static_cast<char32_t>(screen.char_at(19, 69)));

    terminal.resize(25, 80);
    view.draw(screen);
    EXPECT_EQ(terminal.cell(22, 75).ch, U'2');
    EXPECT_EQ(terminal.cell(24, 79).ch, static_cast<char32_t>(screen.char_at(24, 79)));
    EXPECT_EQ(terminal.cell(0, 0).ch, U'\u2554');
}

TEST_F(TerminalViewTest, CursorFollowsTheModel) {
    TerminalView view(terminal.colours());
    TextScreen screen;
    screen.cursor_row = 7;
    screen.cursor_col = 33;  // visible: shape 06h-07h
    view.draw(screen);
    int row = 0;
    int col = 0;
    getyx(stdscr, row, col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 33);
    EXPECT_FALSE(is_leaveok(stdscr));

    screen.cursor_start = 0x0F;
    screen.cursor_end = 0x00;
    view.draw(screen);
    EXPECT_TRUE(is_leaveok(stdscr));
}

// Under the C locale the terminal gets nothing but ASCII, every cell one
// column: frames through the line-drawing set, the rest as stand-ins.
TEST(TerminalViewAsciiLocale, EveryByteShowsInOneColumnAndFramesUseTheLineSet) {
    CapturedTerminal terminal("xterm-256color", 25, 80, false, "C");
    ASSERT_TRUE(terminal.ok());
    TerminalView view(terminal.colours());
    TextScreen screen;
    for (int byte = 0; byte < 256; ++byte) {
        screen.char_at(2 + byte / 64, byte % 64) = static_cast<std::uint8_t>(byte);
        screen.attr_at(2 + byte / 64, byte % 64) = 0x1E;
    }
    screen.char_at(10, 0) = 0xC9;  // ╔═╦ in a line
    screen.char_at(10, 1) = 0xCD;
    screen.char_at(10, 2) = 0xCB;
    screen.char_at(10, 3) = 'Z';
    for (int col = 0; col < 4; ++col) screen.attr_at(10, col) = 0x07;
    view.draw(screen);

    std::string sent = terminal.output();
    for (char byte : sent) ASSERT_LT(static_cast<unsigned char>(byte), 0x80u);
    EXPECT_NE(sent.find("\x1b(0"), std::string::npos);  // the line-drawing set was used
    for (int row = 2; row < 6; ++row)
        for (int col = 0; col < 64; ++col) ASSERT_LT(terminal.cell(row, col).ch, 0x80u) << row << "," << col;
    const char32_t frame[] = {U'l', U'q', U'w'};
    for (int col = 0; col < 3; ++col) {
        CapturedTerminal::Cell cell = terminal.cell(10, col);
        EXPECT_EQ(cell.ch, frame[col]);
        EXPECT_EQ(cell.attrs, static_cast<unsigned long>(A_ALTCHARSET));
        EXPECT_EQ(cell.pair, colour_pair(7, 0, true));
    }
    EXPECT_EQ(terminal.cell(10, 3).ch, U'Z');
    EXPECT_EQ(terminal.cell(10, 3).attrs, 0u);
    EXPECT_EQ(terminal.cell(2 + 0x82 / 64, 0x82 % 64).ch, U'?');
    EXPECT_EQ(terminal.cell(2 + 0x82 / 64, 0x82 % 64).pair, colour_pair(11, 4, true));
}

}  // namespace
}  // namespace vk::host
