#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "errors/error_state.h"
#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

struct MenuCase {
    int hot_letter;
    const char* title;
    int title_col;
    const char* ascii_description;
    const char* dump_description;
    const char* coco_description;
    const char* msdos_description;
};

const MenuCase MENUS[] = {
    {'v', "[ View File Menu ]", 30, "View file in ASCII format", "View file in Hex/ASCII format", "View a COCO file",
     "View an MSDOS file"},
    {'p', "[ Print File Menu ]", 30, "Print file in ASCII format", "Print file in Hex/ASCII format",
     "Print a COCO file", "Print an MSDOS file"},
};

// The description row inside the menu panel, without the blanks around it.
std::string description(const Scenario& s) {
    std::string text = rtrim(s.text(3, 1, 78));
    return text.substr(text.find_first_not_of(' '));
}

TEST(ViewPrintMenus, ModeMenuOpensOnAscii) {
    for (const MenuCase& m : MENUS) {
        Scenario s;
        s.press(m.hot_letter);
        s.run_until_idle();
        EXPECT_EQ(s.text(1, m.title_col, static_cast<int>(std::strlen(m.title))), m.title);
        EXPECT_EQ(s.text(2, 32, 5), "Ascii");
        EXPECT_EQ(s.text(2, 41, 4), "Dump");
        EXPECT_EQ(s.attr(2, 32), menu_selected());
        EXPECT_EQ(s.attr(2, 41), menu_item());
        EXPECT_EQ(description(s), m.ascii_description);
    }
}

TEST(ViewPrintMenus, SideMenuOpensOnCocoUnderTheSameTitle) {
    for (const MenuCase& m : MENUS) {
        for (int mode : {'a', 'd'}) {
            Scenario s;
            s.press(m.hot_letter).press(mode);
            s.run_until_idle();
            EXPECT_EQ(s.text(1, m.title_col, static_cast<int>(std::strlen(m.title))), m.title);
            EXPECT_EQ(s.text(2, 33, 4), "COCO");
            EXPECT_EQ(s.text(2, 40, 5), "MSDOS");
            EXPECT_EQ(s.attr(2, 33), menu_selected());
            EXPECT_EQ(description(s), m.coco_description);
            EXPECT_EQ(error_state.operation, m.hot_letter == 'v' ? OP_VIEW : OP_PRINT);

            Scenario other;
            other.press(m.hot_letter).press(mode).press_ext(SCAN_RIGHT);
            other.run_until_idle();
            EXPECT_EQ(description(other), m.msdos_description);
        }
    }
}

TEST(ViewPrintMenus, EscOnTheSideMenuReturnsToTheModeMenuOnTheItemChosenLast) {
    for (const MenuCase& m : MENUS) {
        Scenario s;
        s.press(m.hot_letter).press('d').esc();
        s.run_until_idle();
        EXPECT_EQ(s.text(1, m.title_col, static_cast<int>(std::strlen(m.title))), m.title);
        EXPECT_EQ(s.attr(2, 41), menu_selected()) << "Dump";
        EXPECT_EQ(description(s), m.dump_description);
    }
}

TEST(ViewPrintMenus, EscOnTheModeMenuReturnsToThePrimaryMenu) {
    for (const MenuCase& m : MENUS) {
        Scenario s;
        s.press(m.hot_letter).esc();
        s.run_until_idle();
        EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
        EXPECT_EQ(s.message(), "");
    }
}

}  // namespace
}  // namespace vk::test
