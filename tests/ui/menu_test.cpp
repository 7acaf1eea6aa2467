#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/menu_tables.h"
#include "browser/browser_menus.h"
#include "support/scenario.h"
#include "ui/menu.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

constexpr int EXT = 0x1000;  // marks an extended key in a case's script

struct MenuCase {
    const char* what;
    int count;
    int initial;
    std::vector<int> keys;
    int expected;
};

void push_keys(Scenario& s, const std::vector<int>& keys) {
    for (int key : keys) {
        if (key & EXT) {
            s.press_ext(key & 0xFF);
        } else {
            s.press(key);
        }
    }
}

TEST(MenuRun, KeysChooseAsDesigned) {
    const MenuCase cases[] = {
        {"Enter takes the initial item", 10, 3, {KEY_ENTER}, 3},
        {"initial -1 is the last item", 10, -1, {KEY_ENTER}, 9},
        {"initial == count is the first", 10, 10, {KEY_ENTER}, 0},
        {"left wraps to the last", 10, 0, {EXT | SCAN_LEFT, KEY_ENTER}, 9},
        {"tab wraps to the first", 10, 9, {KEY_TAB, KEY_ENTER}, 0},
        {"right moves on", 10, 0, {EXT | SCAN_RIGHT, EXT | SCAN_RIGHT, KEY_ENTER}, 2},
        {"shift-tab moves back", 10, 2, {EXT | SCAN_SHIFT_TAB, KEY_ENTER}, 1},
        {"space moves on", 10, 0, {KEY_SPACE, KEY_ENTER}, 1},
        {"lower-case hot letter chooses at once", 10, 0, {'d'}, 1},
        {"upper-case hot letter", 10, 0, {'V'}, 9},
        {"no hot letter, function key and Ctrl-Z do nothing",
         10,
         0,
         {'Z', EXT | SCAN_F1, 26, EXT | SCAN_UP, KEY_ENTER},
         0},
        {"ESC", 10, 4, {KEY_ESC}, MENU_ESCAPE},
    };
    for (const MenuCase& c : cases) {
        Scenario s;
        push_keys(s, c.keys);
        EXPECT_EQ(menu_run(MenuTable(primary_menu).first(c.count), c.initial, "[ Primary Menu ]"), c.expected)
            << c.what;
        EXPECT_TRUE(s.console.keys.empty()) << c.what;
    }
}

TEST(MenuRun, ShortTableHasNoHotLetterForLaterItems) {
    Scenario s;
    s.press('D').press(KEY_ENTER);
    EXPECT_EQ(menu_run(MenuTable(sort_field_table).first(3), 0, "[ Sort Field Selection - Ascending Sequence ]"), 0);
}

TEST(MenuRun, HighlightDescriptionAndPanel) {
    Scenario s;
    s.press_ext(SCAN_RIGHT);
    try {
        menu_run(primary_menu, 0, "[ Primary Menu ]");
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(s.attr(2, 5), menu_item());
    EXPECT_EQ(s.attr(2, 11), menu_selected());
    EXPECT_EQ(s.attr(2, 13), menu_selected());
    EXPECT_EQ(s.text(3, 11, 57), " Display the file directory for a COCO or MSDOS diskette ");
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(s.text(1, 0, 1), "╔");
}

TEST(MenuRun, EscapeRestoresTheNormalPanelAndClearsTheMessage) {
    Scenario s;
    show_message("a message", 0x0F);
    s.esc();
    EXPECT_EQ(menu_run(primary_menu, 0, "[ Primary Menu ]"), MENU_ESCAPE);
    EXPECT_EQ(s.message(), "");
    EXPECT_EQ(s.text(1, 0, 1), "┌");
    EXPECT_EQ(s.text(1, 31, 16), "────────────────");
    EXPECT_EQ(s.text(4, 0, 1), "├");
    EXPECT_EQ(s.attr(1, 0), border_normal());
}

TEST(MenuRun, PrimaryNamesDoNotOverlap) {
    for (int i = 0; i + 1 < 10; ++i) {
        const int end = primary_menu[i].col + static_cast<int>(std::strlen(primary_menu[i].name));
        EXPECT_LT(end, primary_menu[i + 1].col) << primary_menu[i].name;
    }
    EXPECT_GE(primary_menu[0].col, 5);
    EXPECT_LE(primary_menu[9].col + 4, 74);
}

}  // namespace
}  // namespace vk::test
