#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/scenario.h"
#include "ui/colors.h"
#include "ui/window.h"
#include "viewprint/view_render.h"

namespace vk::test {
namespace {

// The view window open and its cursor at the top left, as a view starts.
void open_view_window() {
    ASSERT_TRUE(window_open(VIEW_TOP, VIEW_LEFT, VIEW_BOTTOM, VIEW_RIGHT, border_selected(), box_types.selected_box));
    view_position.view_row = 1;
    view_position.view_col = 1;
}

void render(std::string_view bytes) {
    for (char c : bytes) view_put_char(static_cast<std::uint8_t>(c));
}

// Interior row r (1 to 21) of the view window as text.
std::string interior_row(const Scenario& s, int r) { return s.text(r + 1, 1, VIEW_COLS); }

std::string padded(std::string text) {
    text.resize(VIEW_COLS, ' ');
    return text;
}

TEST(ViewPutChar, LineEndsAndUnprintableBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string row1, row2;
    };
    const Case cases[] = {
        {"COCO text, CR line ends", "AB\rCD\r", "AB", "CD"},
        {"MS-DOS text, CR LF line ends", "AB\r\nCD\r\n", "AB", "CD"},
        {"blank lines are not shown", "AB\r\n\r\n\r\rCD", "AB", "CD"},
        {"LF alone breaks no line", "AB\nCD\n", "ABCD", ""},
        {"bytes outside 32 to 126 show as a full stop", std::string("\t\x1a\x7f\x80\xff\x00 ~", 8), "...... ~", ""},
    };
    for (const Case& c : cases) {
        Scenario s;
        open_view_window();
        render(c.bytes);
        EXPECT_EQ(interior_row(s, 1), padded(c.row1)) << c.name;
        EXPECT_EQ(interior_row(s, 2), padded(c.row2)) << c.name;
        EXPECT_EQ(s.attr(2, 1), normal_text()) << c.name;
    }
}

TEST(ViewPutChar, CrSetsAPendingBreakWithoutWriting) {
    Scenario s;
    open_view_window();
    render("A\r");
    EXPECT_EQ(view_position.view_row, 1);
    EXPECT_EQ(view_position.view_col, VIEW_LINE_BREAK);
    EXPECT_EQ(interior_row(s, 2), padded(""));
}

TEST(ViewPutChar, LongLineWrapsAfterColumn78) {
    Scenario s;
    open_view_window();
    render(std::string(78, 'x'));
    EXPECT_EQ(view_position.view_row, 1);
    EXPECT_EQ(view_position.view_col, 79);
    render("yz");
    EXPECT_EQ(interior_row(s, 1), std::string(78, 'x'));
    EXPECT_EQ(interior_row(s, 2), padded("yz"));
    // The border is left alone.
    EXPECT_EQ(s.text(2, 79, 1), s.text(3, 79, 1));
    EXPECT_NE(s.ch(2, 79), 'x');
}

TEST(ViewPutChar, ScrollsOnlyWhenACharacterMustGoBelowTheLastRow) {
    Scenario s;
    open_view_window();
    for (int i = 1; i <= 21; ++i) render("L" + std::to_string(i) + "\r\n");
    EXPECT_EQ(interior_row(s, 1), padded("L1"));
    EXPECT_EQ(interior_row(s, 21), padded("L21"));
    render("L22");
    EXPECT_EQ(interior_row(s, 1), padded("L2"));
    EXPECT_EQ(interior_row(s, 20), padded("L21"));
    EXPECT_EQ(interior_row(s, 21), padded("L22"));
    EXPECT_EQ(view_position.view_row, 21);
    // Rows outside the interior stay as they were.
    EXPECT_EQ(s.text(1, 1, 3), s.text(23, 1, 3));
    EXPECT_NE(s.text(1, 1, 3), "L1 ");
}

}  // namespace
}  // namespace vk::test
