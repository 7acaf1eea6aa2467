#include <gtest/gtest.h>

#include <vector>

#include "config/pickers.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "support/scenario.h"
#include "ui/colors.h"
#include "ui/window.h"

namespace vk::test {
namespace {

// Screen row (0-based) of a picker's interior row: every picker window's top
// border is on screen row 8 (1-based), so interior row n is screen row n + 7.
int screen_row(int interior_row) { return interior_row + 7; }
constexpr int MARKER_COL = 27;  // interior column 1 of a window whose border is at column 27
constexpr std::uint8_t MARKER = 0x10;

// The up and down arrows, then the keys, at interior column 2.
void expect_arrows_line(const Scenario& s, int row) {
    EXPECT_EQ(s.ch(row, 28), 0x18);
    EXPECT_EQ(s.ch(row, 29), 0x19);
    EXPECT_EQ(s.text(row, 30, 22), " = Select   ESC = Exit");
    EXPECT_EQ(s.attr(row, 28), hi_text());
    EXPECT_EQ(s.attr(row, 51), hi_text());
}

// Options, Config and the picker's hot letter.
void open_picker(Scenario& s, char letter) { s.press('o').press('c').press(letter); }

TEST(NextColour, ForegroundCyclesSixteenAndKeepsTheOtherBits) {
    EXPECT_EQ(next_foreground(0x07), 0x08);
    EXPECT_EQ(next_foreground(0x1F), 0x10);
    EXPECT_EQ(next_foreground(0x8F), 0x80);  // blink stays
    EXPECT_EQ(next_foreground(0x010F), 0x0100);
    const std::uint16_t starts[] = {0x00, 0x07, 0x4E, 0x8F};
    for (const std::uint16_t start : starts) {
        std::uint16_t a = start;
        for (int i = 0; i < 16; ++i) a = next_foreground(a);
        EXPECT_EQ(a, start);
    }
}

TEST(NextColour, BackgroundCyclesEightAndTheWrapClearsBlink) {
    EXPECT_EQ(next_background(0x07), 0x17);
    EXPECT_EQ(next_background(0x6E), 0x7E);
    EXPECT_EQ(next_background(0x7E), 0x0E);
    EXPECT_EQ(next_background(0x87), 0x07);  // blink set: straight to background 0
    EXPECT_EQ(next_background(0xF1), 0x01);
    const std::uint16_t starts[] = {0x00, 0x07, 0x4E};
    for (const std::uint16_t start : starts) {
        std::uint16_t a = start;
        for (int i = 0; i < 8; ++i) a = next_background(a);
        EXPECT_EQ(a, start);
    }
    std::uint16_t blinking = 0x87;
    for (int i = 0; i < 8; ++i) blinking = next_background(blinking);
    EXPECT_EQ(blinking, 0x77);  // one wrap, then seven steps up without blink
}

struct DriveCase {
    std::vector<std::string> args;  // MS-DOS and COCO drive words
    bool msdos_item;                // SPACE on the MS-DOS drive instead of the COCO one
    int presses;
    int expected;  // the changed drive
};

TEST(DrivePicker, DrivesCycleAToEAndNeverMeet) {
    const DriveCase cases[] = {
        {{"b", "a"}, false, 1, 2},  // C
        {{"b", "a"}, false, 2, 3},  // D
        {{"b", "a"}, false, 3, 4},  // E
        {{"b", "a"}, false, 4, 0},  // A again, never B
        {{"e", "d"}, false, 1, 0},  // from D with E taken: A
        {{"a", "e"}, false, 1, 1},  // from E with A taken: B
        {{"a", "b"}, true, 1, 2},   // MS-DOS A with B taken: C
        {{"a", "i"}, true, 1, 1},   // MS-DOS A to B
        {{"h", "a"}, true, 1, 1},   // above E: to A, which is taken, so B
    };
    for (const DriveCase& c : cases) {
        Scenario s;
        for (char letter : {'B', 'C', 'D', 'E', 'H'}) s.mount(letter, s.msdos);
        open_picker(s, 'd');
        if (c.msdos_item) s.press_ext(SCAN_DOWN);
        for (int i = 0; i < c.presses; ++i) s.press(' ');
        s.run_until_idle(c.args);
        const int changed = c.msdos_item ? settings.msdos_drive : settings.coco_drive;
        const int other = c.msdos_item ? settings.coco_drive : settings.msdos_drive;
        EXPECT_EQ(changed, c.expected) << c.args[0] << c.args[1] << " x" << c.presses;
        EXPECT_NE(changed, other);
        const int row = screen_row(c.msdos_item ? 4 : 2);
        EXPECT_EQ(s.ch(row, 46), static_cast<std::uint8_t>(DRIVE_LETTERS[c.expected]));
        EXPECT_EQ(s.attr(row, 46), hi_text());
    }
}

TEST(DrivePicker, WindowLayoutAndStatusLinesAfterEscape) {
    Scenario s;
    open_picker(s, 'd');
    s.run_until_idle();
    EXPECT_EQ(s.text(screen_row(2), 33, 14), "COCO Drive:  B");
    EXPECT_EQ(s.text(screen_row(4), 33, 14), "MSDOS Drive: A");
    EXPECT_EQ(s.attr(screen_row(2), 33), normal_text());
    EXPECT_EQ(s.text(screen_row(7), 31, 18), "SPACE = Next Drive");
    expect_arrows_line(s, screen_row(8));
    EXPECT_EQ(s.ch(screen_row(2), MARKER_COL), MARKER);
    EXPECT_EQ(s.attr(screen_row(2), MARKER_COL), 0x87);
    EXPECT_EQ(s.text(7, 26, 1), "╔");  // border_selected window with box_types.selected_box 1
    EXPECT_EQ(s.attr(7, 26), border_selected());
    EXPECT_EQ(recovery_state.open_window_count, 1);

    Scenario after;
    after.mount('C', after.msdos);
    open_picker(after, 'd');
    after.press(' ').esc();
    after.run_until_idle();
    EXPECT_EQ(after.text(19, 65, 14), "COCO  Drive: C");
    EXPECT_EQ(after.text(1, 26, 26), "[ VESKAROT Configuration ]");
    EXPECT_EQ(recovery_state.open_window_count, 0);
    EXPECT_EQ(save_stack.used, 0);
}

TEST(ColourPicker, ArrowsWrapTheMarkerOverTheItems) {
    Scenario s;
    open_picker(s, 'c');
    s.press_ext(SCAN_UP);
    s.run_until_idle();
    EXPECT_EQ(s.ch(screen_row(6), MARKER_COL), MARKER);
    EXPECT_EQ(s.ch(screen_row(1), MARKER_COL), ' ');
    EXPECT_EQ(s.attr(screen_row(1), MARKER_COL), 0x07);

    Scenario down;
    open_picker(down, 'c');
    for (int i = 0; i < 6; ++i) down.press_ext(SCAN_DOWN);
    down.press_ext(SCAN_DOWN);
    down.run_until_idle();
    EXPECT_EQ(down.ch(screen_row(2), MARKER_COL), MARKER);  // past the last, back to the first
    EXPECT_EQ(down.ch(screen_row(1), MARKER_COL), ' ');
}

TEST(ColourPicker, LabelsInTheirOwnAttributes) {
    Scenario s;
    open_picker(s, 'c');
    s.run_until_idle();
    const char* labels[] = {"Normal text",        "Hi-intensity text",    "Menu items",
                            "Selected menu item", "Normal window border", "Selected window border"};
    const std::uint8_t attrs[] = {normal_text(),   hi_text(),       menu_item(),
                                  menu_selected(), border_normal(), border_selected()};
    for (int i = 0; i < 6; ++i) {
        const std::string label = labels[i];
        EXPECT_EQ(s.text(screen_row(i + 1), 29, static_cast<int>(label.size())), label);
        EXPECT_EQ(s.attr(screen_row(i + 1), 29), attrs[i]) << label;
    }
    EXPECT_EQ(s.text(screen_row(8), 27, 26), "<F>oreground  <B>ackground");
    expect_arrows_line(s, screen_row(9));
}

TEST(ColourPicker, ChangesShowAtOnceAndTheScreenIsRedrawnAfterEscape) {
    Scenario s;
    open_picker(s, 'c');
    s.press_ext(SCAN_DOWN).press('f');  // hi_text 0x0E -> 0x0F
    for (int i = 0; i < 3; ++i) s.press_ext(SCAN_DOWN);
    s.press('B').press('b');  // border_normal 0x03 -> 0x23
    s.run_until_idle();
    EXPECT_EQ(colors.hi_text, 0x0F);
    EXPECT_EQ(colors.border_normal, 0x23);
    EXPECT_EQ(s.attr(screen_row(2), 29), 0x0F);
    EXPECT_EQ(s.attr(screen_row(5), 29), 0x23);

    Scenario after;
    open_picker(after, 'c');
    after.press_ext(SCAN_DOWN).press('f');
    for (int i = 0; i < 3; ++i) after.press_ext(SCAN_DOWN);
    after.press('b').press('b');
    after.esc();
    after.run_until_idle();
    EXPECT_EQ(after.attr(0, 1), 0x0F);               // title in the new hi_text
    EXPECT_EQ(after.attr(23, 0), 0x23);              // outer frame in the new border_normal
    EXPECT_EQ(after.attr(10, 64), 0x23);             // info panel junction
    EXPECT_EQ(after.text(8, 40, 10), "          ");  // the picker is gone
    EXPECT_EQ(recovery_state.open_window_count, 0);
}

TEST(BoxPicker, SpaceCyclesBothBoxTypesBackToTheStart) {
    Scenario s;
    open_picker(s, 'b');
    for (int i = 0; i < 4; ++i) s.press(' ');
    s.press_ext(SCAN_DOWN);
    for (int i = 0; i < 5; ++i) s.press(' ');
    s.run_until_idle();
    EXPECT_EQ(box_types.normal_box, 0);
    EXPECT_EQ(box_types.selected_box, 1);

    Scenario one;
    open_picker(one, 'b');
    one.press(' ').press_ext(SCAN_DOWN).press(' ').press(' ').press(' ');
    one.run_until_idle();
    EXPECT_EQ(box_types.normal_box, 1);
    EXPECT_EQ(box_types.selected_box, 4);
    EXPECT_EQ(one.text(9, 29, 1), "╔");                  // the normal sample in box type 1
    EXPECT_EQ(one.text(13, 29, 1), "▄");                 // the selected sample in the half-block frame
    EXPECT_EQ(one.text(10, 33, 15), "Normal Box Type");  // the labels stay
    EXPECT_EQ(one.text(14, 31, 17), "Selected Box Type");
    EXPECT_EQ(one.text(17, 31, 17), "SPACE = Next Type");
    EXPECT_EQ(one.ch(14, MARKER_COL), MARKER);
}

TEST(BoxPicker, NewBoxTypesFrameTheMainScreenAfterEscape) {
    Scenario s;
    open_picker(s, 'b');
    s.press(' ').esc();
    s.run_until_idle();
    EXPECT_EQ(s.text(6, 64, 1), "╦");
    EXPECT_EQ(s.text(23, 64, 1), "╩");
    EXPECT_EQ(s.text(10, 79, 1), "╣");
}

struct IgnoredKeyCase {
    char picker;
    std::vector<int> keys;
};

TEST(Pickers, KeysOtherThanTheChangeKeysChangeNothing) {
    const IgnoredKeyCase cases[] = {
        {'c', {' ', 'x', 'A', '1', KEY_ENTER}},
        {'b', {'f', 'B', 'x', KEY_ENTER}},
        {'d', {'f', 'b', 'x', KEY_ENTER}},
    };
    for (const IgnoredKeyCase& c : cases) {
        Scenario s;
        open_picker(s, c.picker);
        for (int key : c.keys) s.press(key);
        s.press_ext(SCAN_RIGHT);
        s.press_ext(SCAN_DOWN);
        for (int key : c.keys) s.press(key);
        s.run_until_idle();
        EXPECT_EQ(colors.normal_text, 0x07) << c.picker;
        EXPECT_EQ(colors.hi_text, 0x0E) << c.picker;
        EXPECT_EQ(box_types.normal_box, 0) << c.picker;
        EXPECT_EQ(box_types.selected_box, 1) << c.picker;
        EXPECT_EQ(settings.msdos_drive, 0) << c.picker;
        EXPECT_EQ(settings.coco_drive, 1) << c.picker;
        EXPECT_EQ(recovery_state.open_window_count, 1) << c.picker;  // still in the picker
    }
}

}  // namespace
}  // namespace vk::test
