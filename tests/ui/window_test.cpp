#include <gtest/gtest.h>

#include "support/scenario.h"
#include "ui/video.h"
#include "ui/window.h"

namespace vk::test {
namespace {

// Fills the screen with a pattern of characters and attributes.
void paint_screen() {
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            host::text_screen().char_at(r, c) = static_cast<std::uint8_t>('A' + (r + c) % 26);
            host::text_screen().attr_at(r, c) = static_cast<std::uint8_t>(r * 3 + c);
        }
    }
}

TEST(VideoPutString, CharactersBeyondColumn79LandInColumn79) {
    Scenario s;
    video_set_cursor(5, 75, 0);
    video_put_string("0123456789", 0x07, 0);
    EXPECT_EQ(s.text(5, 75, 5), "01239");
    EXPECT_EQ(host::text_screen().cursor_col, 79);
    video_set_cursor(6, 10, 0);
    video_put_char('x', 0x1F, 5, 0);
    EXPECT_EQ(s.text(6, 10, 6), "xxxxx ");
    EXPECT_EQ(host::text_screen().cursor_col, 11);
}

TEST(Window, OpenClearsTheInteriorAndCloseRestoresEveryCell) {
    Scenario s;
    paint_screen();
    const host::TextScreen before = host::text_screen();
    video_set_cursor(3, 7, 0);
    ASSERT_TRUE(window_open(9, 16, 15, 41, 0x1E, 0));
    EXPECT_EQ(s.text(8, 15, 26), "┌────────────────────────┐");
    EXPECT_EQ(s.text(14, 15, 26), "└────────────────────────┘");
    for (int r = 9; r <= 13; ++r) {
        EXPECT_EQ(s.text(r, 16, 24), std::string(24, ' '));
        EXPECT_EQ(s.attr(r, 16), 0x1E);
    }
    EXPECT_EQ(s.text(9, 40, 1), "│");
    window_goto(1, 1);
    EXPECT_EQ(host::text_screen().cursor_row, 9);
    EXPECT_EQ(host::text_screen().cursor_col, 16);
    window_close();
    EXPECT_EQ(host::text_screen().memory, before.memory);
    EXPECT_EQ(host::text_screen().cursor_row, 3);
    EXPECT_EQ(host::text_screen().cursor_col, 7);
    EXPECT_EQ(save_stack.used, 0);
}

TEST(Window, BlankAndBorderlessBoxes) {
    for (BoxType box : {BoxType{5}, BOX_NONE}) {
        Scenario s;
        paint_screen();
        const host::TextScreen before = host::text_screen();
        ASSERT_TRUE(window_open(2, 1, 24, 80, 0x07, box));
        if (box == 5) {
            EXPECT_EQ(current_window.top, 3);
            EXPECT_EQ(current_window.width, 78);
        } else {
            EXPECT_EQ(current_window.top, 2);
            EXPECT_EQ(current_window.width, 80);
        }
        EXPECT_EQ(s.row(1), std::string(80, ' '));
        window_close();
        EXPECT_EQ(host::text_screen().memory, before.memory);
    }
}

TEST(Window, CloseWithoutAWindowChangesNothingAndBigWindowsAreRefused) {
    Scenario s;
    paint_screen();
    const host::TextScreen before = host::text_screen();
    window_close();
    EXPECT_EQ(host::text_screen().memory, before.memory);
    EXPECT_FALSE(window_open(1, 1, 25, 80, 0x07, 0));  // 25 x 80 does not fit the stack
    EXPECT_EQ(host::text_screen().memory, before.memory);
    ASSERT_TRUE(window_open(2, 1, 24, 80, 0x07, 1));  // the largest the program opens
    EXPECT_EQ(save_stack.used, 12 + 2 * 23 * 80);
    window_close();
}

TEST(FrameDraw, DrawsOnlyTheBorderAndKeepsWindowAndCursor) {
    Scenario s;
    paint_screen();
    video_set_cursor(20, 20, 0);
    frame_draw(10, 30, 12, 51, 0x07, 4);
    EXPECT_EQ(s.text(9, 29, 22), "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄");
    EXPECT_EQ(s.text(10, 29, 1), "▌");
    EXPECT_EQ(s.text(10, 50, 1), "▐");
    EXPECT_EQ(s.text(11, 29, 22), "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(s.ch(10, 30), static_cast<std::uint8_t>('A' + (10 + 30) % 26));
    EXPECT_EQ(current_window.top, 1);
    EXPECT_EQ(host::text_screen().cursor_row, 20);
    EXPECT_EQ(host::text_screen().cursor_col, 20);
}

}  // namespace
}  // namespace vk::test
