#include <gtest/gtest.h>

#include <cstring>

#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

TEST(PrimaryLoop, EscapeThenYesEndsWithTheFarewell) {
    Scenario s;
    s.quit();
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.console.console_text, "\nThank you for using VESKAROT V2.10.\n");
    EXPECT_EQ(s.row(2), std::string(80, ' '));  // the screen was cleared
    EXPECT_TRUE(host::text_screen().cursor_visible());
}

TEST(PrimaryLoop, TerminateMenuOpensOnYesAndNoReturnsToCopy) {
    Scenario s;
    s.press_ext(SCAN_RIGHT).esc();
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 28, 22), "[ Terminate VESKAROT ]");
    EXPECT_EQ(s.attr(2, 33), menu_selected());  // "Yes"
    EXPECT_EQ(s.text(3, 21, 36), "Terminate VESKAROT and return to DOS");

    Scenario again;
    again.press_ext(SCAN_RIGHT).esc().press('n');
    again.run_until_idle();
    EXPECT_EQ(again.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(again.attr(2, 5), menu_selected());  // back on "Copy"

    Scenario escape;
    escape.esc().esc();
    escape.run_until_idle();
    EXPECT_EQ(escape.attr(2, 5), menu_selected());
}

struct SubMenuCase {
    int hot_letter;
    const char* title;
    int title_col;
    const char* first_item;
    int first_col;
};

TEST(PrimaryLoop, SubMenusOpenWithTheirTitles) {
    const SubMenuCase cases[] = {
        {'c', "[ Copy File Menu ]", 30, "COCO", 33},
        {'d', "[ Directory Menu ]", 30, "COCO", 33},
        {'e', "[ Erase File Menu ]", 30, "COCO", 33},
        {'f', "[ Format Diskette Menu ]", 27, "Yes", 33},
    };
    for (const SubMenuCase& c : cases) {
        Scenario s;
        s.press(c.hot_letter);
        s.run_until_idle();
        EXPECT_EQ(s.text(1, c.title_col, static_cast<int>(std::strlen(c.title))), c.title);
        EXPECT_EQ(s.text(2, c.first_col, static_cast<int>(std::strlen(c.first_item))), c.first_item);
        EXPECT_EQ(s.attr(2, c.first_col), menu_selected());
    }
}

TEST(PrimaryLoop, FormatNoLeavesTheFormatMenu) {
    Scenario s;
    s.press('f').press('n');
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(s.attr(2, 23), menu_selected());  // back on "Format"
}

TEST(PrimaryLoop, SubMenuEscapeReturnsOnTheSameItem) {
    Scenario s;
    s.press('e').esc();
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(s.attr(2, 16), menu_selected());  // "Erase"
}

}  // namespace
}  // namespace vk::test
