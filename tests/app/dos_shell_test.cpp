#include <gtest/gtest.h>

#include <string>

#include "app/dos_shell.h"
#include "browser/dir_store.h"
#include "config/config_file.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "support/environment_variable.h"
#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

// The primary screen without a key pressed, the menu on "Copy": what the
// shell comes back to once the highlight is moved round to "Copy" again.
std::string baseline_screen() {
    Scenario s;
    s.run_until_idle();
    return s.screen();
}

TEST(DosShell, RunsComspecAndComesBackToTheSavedScreen) {
    const std::string baseline = baseline_screen();
    EnvironmentVariable comspec("COMSPEC", "/bin/true");
    Scenario s;
    s.press('s').press_ext(SCAN_RIGHT).press_ext(SCAN_RIGHT);  // Shell, then round to "Copy"
    s.run_until_idle();
    EXPECT_EQ(s.console.console_text, "Enter \"EXIT\" to return to VESKAROT.\n");
    EXPECT_EQ(s.console.suspends, 1);
    EXPECT_EQ(s.console.resumes, 1);
    EXPECT_EQ(s.screen(), baseline);
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    0");
    EXPECT_FALSE(dir_store.store_is_open);
    EXPECT_FALSE(host::text_screen().cursor_visible());
    EXPECT_EQ(s.message(), "");
}

TEST(DosShell, TheLoadedListingIsReleasedAndItsWorkAreaCleared) {
    const std::string baseline = baseline_screen();
    EnvironmentVariable comspec("COMSPEC", "/bin/true");
    Scenario s;
    s.write_msdos_file("README.TXT", "text");
    s.press('d').press('m').esc().esc();  // list the MS-DOS directory, back to the primary menu
    s.press('s');
    s.run_until_idle();
    EXPECT_FALSE(dir_store.store_is_open);
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    0");
    for (int row = 7; row <= 22; ++row) EXPECT_EQ(s.text(row, 1, 63), std::string(63, ' ')) << row;
    EXPECT_EQ(s.text(5, 1, 21), "MSDOS Directory of A:");  // the information line stays
}

TEST(DosShell, ProgramThatCannotStartIsNotReported) {
    const std::string baseline = baseline_screen();
    const std::string missing = std::string(VESKAROT_SOURCE_DIR) + "/no/such/shell";
    EnvironmentVariable comspec("COMSPEC", missing.c_str());
    Scenario s;
    s.press('s').press_ext(SCAN_RIGHT).press_ext(SCAN_RIGHT);
    s.run_until_idle();
    EXPECT_EQ(s.screen(), baseline);
    EXPECT_EQ(s.message(), "");
}

TEST(DosShell, MissingComspecAndShellIsAProgramError) {
    EnvironmentVariable comspec("COMSPEC", nullptr);
    EnvironmentVariable shell("SHELL", nullptr);
    Scenario s;
    s.press('s');
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Invoke MSDOS Shell - Environment COMSPEC entry is missing");
    EXPECT_EQ(s.attr(24, 1), hi_text());
    EXPECT_EQ(s.console.suspends, 0);
    EXPECT_EQ(s.console.console_text, "");
    EXPECT_EQ(s.attr(2, 5), menu_selected());  // the primary menu on "Copy"
}

TEST(DosShell, ShellFromSetsComspecWhenItIsMissing) {
    EnvironmentVariable comspec("COMSPEC", nullptr);
    EnvironmentVariable shell("SHELL", "/bin/true");
    Scenario s;
    s.press('s');
    s.run_until_idle();
    EXPECT_EQ(s.console.suspends, 1);
    EXPECT_EQ(s.message(), "");
}

TEST(DosShell, UnsavedSettingsGiveWayToTheConfigurationFile) {
    EnvironmentVariable comspec("COMSPEC", "/bin/true");
    Scenario s;
    s.write_msdos_file(CONFIG_FILE_NAME, std::string("\x00\x00\x01\x00\x07\x00\x0F\x00\x07\x00"
                                                     "\x70\x00\x07\x00\x07\x00\x00\x00\x01\x00",
                                                     20));
    s.press('o').press('c').press('b').press(' ').esc().esc().esc();  // box_types.normal_box 1, not saved
    s.press('s');
    s.run_until_idle();
    EXPECT_EQ(box_types.normal_box, 0);  // the file's box type again
    EXPECT_EQ(s.text(6, 64, 1), "╦");    // but the saved screen comes back as it was
    EXPECT_EQ(s.text(23, 64, 1), "╩");
}

}  // namespace
}  // namespace vk::test
