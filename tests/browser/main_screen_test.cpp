#include <gtest/gtest.h>

#include "browser/main_screen.h"
#include "settings/globals.h"
#include "support/scenario.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

// The main screen with the primary menu open on "Copy", in the colour
// defaults, as drawn on a colour terminal.
const char* const PRIMARY_SCREEN[] = {
    " VESKAROT - V2.10                            Copyright (c) The Veskarot Team    ",
    "╔══════════════════════════════[ Primary Menu ]════════════════════════════════╗",
    "║    Copy  Dir  Erase  Format  Insert  Options  Print  Remove  Shell  View     ║",
    "║               Copy a file from COCO -> MSDOS or MSDOS -> COCO                ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
    "│                                                                              │",
    "├───────────────────────────────────────────────────────────────┬──────────────┤",
    "│                                                               │    Friday    │",
    "│                                                               │ Mar  7, 1986 │",
    "│                                                               │DOS Ver:  5.00│",
    "│                                                               ├──────────────┤",
    "│                                                               │    Files     │",
    "│                                                               │              │",
    "│                                                               │ Max   : 9999 │",
    "│                                                               │ Loaded:    0 │",
    "│                                                               ├──────────────┤",
    "│                                                               │              │",
    "│                                                               │MSDOS Drive: A│",
    "│                                                               │              │",
    "│                                                               │COCO  Drive: B│",
    "│                                                               │              │",
    "│                                                               │              │",
    "│                                                               │              │",
    "└───────────────────────────────────────────────────────────────┴──────────────┘",
    "                                                                                ",
};

TEST(MainScreen, PrimaryMenuScreenIsAsDesigned) {
    Scenario s;
    s.run_until_idle();
    for (int r = 0; r < 25; ++r) EXPECT_EQ(s.row(r), PRIMARY_SCREEN[r]) << "row " << r;
}

TEST(MainScreen, AttributesOfTheColourDefaults) {
    Scenario s;
    s.run_until_idle();
    EXPECT_EQ(s.attr(0, 1), 0x0E);   // title in hi_text
    EXPECT_EQ(s.attr(0, 45), 0x0E);  // notice in hi_text
    EXPECT_EQ(s.attr(1, 0), 0x02);   // menu panel in border_selected
    EXPECT_EQ(s.attr(1, 31), 0x02);  // its title
    EXPECT_EQ(s.attr(2, 5), 0x20);   // "Copy" highlighted in menu_selected
    EXPECT_EQ(s.attr(2, 11), 0x0F);  // "Dir" in menu_item
    EXPECT_EQ(s.attr(3, 16), 0x0F);  // description in menu_item
    EXPECT_EQ(s.attr(6, 0), 0x03);   // other panels in border_normal
    EXPECT_EQ(s.attr(7, 67), 0x07);  // status texts in normal_text
    EXPECT_EQ(s.attr(5, 1), 0x07);
}

struct JunctionCase {
    int row, col;
    const char* box0;
    const char* box1;
};

// With the menu closed every junction of the panels shows, in the normal box
// type's characters.
TEST(MainScreen, JunctionsOfBothBoxTypes) {
    const JunctionCase places[] = {
        {4, 0, "├", "╠"},   {4, 79, "┤", "╣"},  {6, 0, "├", "╠"},   {6, 79, "┤", "╣"},  {6, 64, "┬", "╦"},
        {23, 64, "┴", "╩"}, {10, 64, "├", "╠"}, {15, 64, "├", "╠"}, {10, 79, "┤", "╣"}, {15, 79, "┤", "╣"},
    };
    for (int box = 0; box <= 1; ++box) {
        Scenario s;
        box_types.normal_box = static_cast<BoxType>(box);
        settings.dos_major = 3;
        settings.dos_minor = 30;
        draw_main_screen();
        for (const JunctionCase& j : places) {
            EXPECT_EQ(s.text(j.row, j.col, 1), box == 0 ? j.box0 : j.box1)
                << "box " << box << " at " << j.row << "," << j.col;
        }
        EXPECT_EQ(s.text(9, 65, 14), "DOS Ver:  3.30");
    }
}

TEST(MainScreen, WorkPanelTitleAndCentredText) {
    Scenario s;
    draw_work_panel(0x07, 0, "[ File Directory ]");
    EXPECT_EQ(s.text(6, 23, 18), "[ File Directory ]");
    centre_text(1, "[ Primary Menu ]", 0x07, 0);
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    message_line_clear();
    EXPECT_EQ(host::text_screen().cursor_col, 1);
    EXPECT_EQ(host::text_screen().cursor_row, 24);
}

TEST(MainScreen, MenuClosedGivesBackTheJunctions) {
    Scenario s;
    // While a menu waits for a key its panel shows the selected frame; the
    // normal frame brings the junctions back.
    s.esc().press('N');
    s.run_until_idle();
    EXPECT_EQ(s.text(4, 0, 1), "╚");
    draw_menu_panel(border_normal(), box_types.normal_box);
    EXPECT_EQ(s.text(4, 0, 1), "├");
    EXPECT_EQ(s.text(4, 79, 1), "┤");
}

}  // namespace
}  // namespace vk::test
