#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browser/change_directory.h"
#include "config/options.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "support/scenario.h"
#include "ui/colors.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

// The directory window's interior starts on screen row 7, column 1 (0-based).
constexpr int CURRENT_DIR_ROW = 7;
constexpr int NEW_DIR_ROW = 8;

TEST(OptionsMenu, MenusOpenWithTheirTitlesAndEscapeGoesBackAStep) {
    Scenario s;
    s.press('o');
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 29, 20), "[ VESKAROT Options ]");
    EXPECT_EQ(s.text(2, 33, 6), "Config");
    EXPECT_EQ(s.attr(2, 33), menu_selected());
    EXPECT_EQ(s.text(2, 42, 3), "Dir");
    EXPECT_EQ(s.text(3, 23, 33), "Modify the VESKAROT configuration");

    Scenario config;
    config.press('o').press('c');
    config.run_until_idle();
    EXPECT_EQ(config.text(1, 26, 26), "[ VESKAROT Configuration ]");
    EXPECT_EQ(config.text(2, 24, 30), "Boxes   Colors   Drives   Save");
    EXPECT_EQ(config.attr(2, 24), menu_selected());

    Scenario back;
    back.press('o').press('c').press_ext(SCAN_RIGHT).press(KEY_ENTER).esc();  // Colors, left
    back.esc().press('c').esc().esc();  // to Options, Config again, to Options, to the primary menu
    back.run_until_idle();
    EXPECT_EQ(back.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(back.attr(2, 39), menu_selected());  // on "Options"
}

TEST(OptionsMenu, EachMenuOpensAgainOnTheItemChosenLast) {
    Scenario s;
    s.press('o').press('c').press('d').esc();  // the drive picker, left at once
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 26, 26), "[ VESKAROT Configuration ]");
    EXPECT_EQ(s.attr(2, 41), menu_selected());  // "Drives"

    Scenario options;
    options.press('o').press('d').esc();  // the directory window, left with ESC
    options.run_until_idle();
    EXPECT_EQ(options.text(1, 29, 20), "[ VESKAROT Options ]");
    EXPECT_EQ(options.attr(2, 42), menu_selected());  // "Dir"
}

TEST(ChangeDirectory, WindowShowsTheCurrentDirectoryAndASixtyFourCharacterField) {
    Scenario s;
    s.press('o').press('d').type(std::string(70, 'x'));
    s.run_until_idle();
    EXPECT_EQ(s.text(CURRENT_DIR_ROW, 1, 16), "Current Dir: A:\\");
    EXPECT_EQ(s.attr(CURRENT_DIR_ROW, 1), normal_text());
    EXPECT_EQ(s.text(NEW_DIR_ROW, 5, 8), "New Dir:");
    EXPECT_EQ(s.attr(NEW_DIR_ROW, 5), hi_text());
    EXPECT_EQ(s.attr(NEW_DIR_ROW, 13), hi_text());  // the field's 65 cells
    EXPECT_EQ(s.attr(NEW_DIR_ROW, 77), hi_text());
    EXPECT_EQ(s.attr(NEW_DIR_ROW, 78), border_selected());  // the window's own interior
    EXPECT_EQ(s.text(NEW_DIR_ROW, 13, 66), " " + std::string(64, 'x') + " ");
    EXPECT_EQ(s.text(6, 0, 1), "╔");
    EXPECT_EQ(s.attr(6, 0), border_selected());
    EXPECT_EQ(s.text(9, 79, 1), "╝");
    EXPECT_EQ(recovery_state.open_window_count, 1);
}

TEST(ChangeDirectory, NothingEnteredChangesNothing) {
    for (int key : {KEY_ESC, KEY_ENTER}) {
        Scenario s;
        s.press('o').press('d');
        if (key == KEY_ESC) s.type("games");
        s.press(key);
        s.run_until_idle();
        EXPECT_EQ(settings.current_dir, "A:\\");
        EXPECT_EQ(s.message(), "");
        EXPECT_EQ(recovery_state.open_window_count, 0);
        EXPECT_EQ(s.text(7, 1, 16), std::string(16, ' '));  // the window is gone
        EXPECT_EQ(text_buffer, "");
    }
}

TEST(ChangeDirectory, MissingDirectoryIsAnMsdosErrorAfterTheWindowCloses) {
    Scenario s;
    s.press('o').press('d').type("\\nothere").enter();
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Veskarot Options - MSDOS path not found while changing directory");
    EXPECT_EQ(settings.current_dir, "A:\\");
    EXPECT_EQ(recovery_state.open_window_count, 0);
    EXPECT_EQ(save_stack.used, 0);
    EXPECT_EQ(s.attr(2, 5), menu_selected());  // the primary menu on "Copy"
}

struct ChangeCase {
    const char* start;  // typed first ("" for none)
    const char* entry;
    const char* expected;
};

TEST(ChangeDirectory, EntriesGoToTheirDirectoryOnTheMsdosDrive) {
    const ChangeCase cases[] = {
        {"", "b:\\games", "A:\\GAMES"},  // the typed drive is replaced by the MS-DOS drive
        {"", "games\\old", "A:\\GAMES\\OLD"},
        {"\\games\\old", "\\", "A:\\"},
        {"\\games\\old", "..", "A:\\GAMES"},
    };
    for (const ChangeCase& c : cases) {
        Scenario s;
        std::filesystem::create_directories(s.msdos / "GAMES" / "OLD");
        if (*c.start != '\0') s.press('o').press('d').type(c.start).enter().esc();
        s.press('o').press('d').type(c.entry).enter();
        s.run_until_idle();
        EXPECT_EQ(settings.current_dir, c.expected) << c.entry;
        EXPECT_EQ(s.message(), "") << c.entry;
        std::string path;
        host::dos_get_current_directory(1, path);
        EXPECT_EQ("A:\\" + path, c.expected) << c.entry;
    }
}

TEST(ChangeDirectory, ReturnsOneAfterAChangeAndZeroForNothing) {
    Scenario s;
    std::filesystem::create_directory(s.msdos / "GAMES");
    s.type("games").enter().esc();
    s.run_until_idle();  // start-up, primary menu
    // Runs the field on its own, as the browser's F4 does.
    s.console.keys.clear();
    s.type("games").enter();
    EXPECT_EQ(change_directory(0), 1);
    EXPECT_EQ(settings.current_dir, "A:\\GAMES");
    s.esc();
    EXPECT_EQ(change_directory(0), 0);
    EXPECT_EQ(settings.current_dir, "A:\\GAMES");
}

TEST(ChangeDirectory, FromTheOptionsMenuTheWorkPanelShowsTheNewDirectory) {
    Scenario s;
    std::filesystem::create_directory(s.msdos / "GAMES");
    s.write_msdos_file("ROOT.TXT", "r");
    s.write_msdos_file("GAMES/CHESS.BAS", "c");
    s.press('o').press('d').type("games").enter();
    s.run_until_idle();
    EXPECT_EQ(settings.current_dir, "A:\\GAMES");
    EXPECT_EQ(s.text(5, 1, 27), "MSDOS Directory of A:\\GAMES");
    EXPECT_EQ(s.text(7, 1, 12), "CHESS    BAS");
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    1");
}

TEST(ChangeDirectory, TheBrowsersF4ChangesAndListsTheNewDirectory) {
    Scenario s;
    std::filesystem::create_directory(s.msdos / "GAMES");
    s.write_msdos_file("ROOT.TXT", "r");
    s.write_msdos_file("GAMES/CHESS.BAS", "c");
    s.press('d').press('m').press_ext(SCAN_F4).type("\\games").enter();
    s.run_until_idle();
    EXPECT_EQ(settings.current_dir, "A:\\GAMES");
    EXPECT_EQ(s.text(7, 1, 12), "CHESS    BAS");
    EXPECT_EQ(s.text(6, 23, 18), "[ File Directory ]");  // still in the browser
    EXPECT_EQ(recovery_state.open_window_count, 0);
}

}  // namespace
}  // namespace vk::test
