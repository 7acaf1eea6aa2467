// F2 sorting, F3 reloading, F4 and F5 in the browser.
#include <gtest/gtest.h>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "support/browser_screen.h"
#include "support/dir_fixtures.h"
#include "support/scenario.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

void write_sized(Scenario& s, const char* name, std::size_t size) { s.write_msdos_file(name, std::string(size, 's')); }

void mount_coco(Scenario& s, const CocoImage& disk) {
    disk.write(s.path("coco.dsk"));
    s.mount('B', s.path("coco.dsk"));
}

TEST(BrowserSort, F2OpensTheSequenceMenuThenTheFieldMenuWithDateForMsdos) {
    Scenario s;
    write_sized(s, "A.TXT", 3);
    write_sized(s, "B.TXT", 1);
    s.press('d').press('m').press_ext(SCAN_F2);
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 27, 25), "[ Sort Sequence Options ]");
    EXPECT_EQ(s.text(2, 29, 9), "Ascending");
    EXPECT_EQ(s.text(2, 41, 10), "Descending");
    EXPECT_NE(s.text(6, 23, 18), "[ File Directory ]");  // the work panel is inactive
    EXPECT_EQ(s.message(), "");

    Scenario fields;
    write_sized(fields, "A.TXT", 3);
    write_sized(fields, "B.TXT", 1);
    fields.press('d').press('m').press_ext(SCAN_F2).enter();
    fields.run_until_idle();
    EXPECT_EQ(fields.text(1, 17, 45), "[ Sort Field Selection - Ascending Sequence ]");
    EXPECT_EQ(fields.text(2, 25, 4), "Name");
    EXPECT_EQ(fields.text(2, 32, 9), "Extension");
    EXPECT_EQ(fields.text(2, 44, 4), "Size");
    EXPECT_EQ(fields.text(2, 51, 4), "Date");
}

TEST(BrowserSort, CocoFieldMenuOffersNameExtensionAndSizeOnly) {
    Scenario s;
    CocoImage disk;
    disk.file("ONE     BAS", 10).file("TWO     BAS", 5);
    mount_coco(s, disk);
    s.press('d').press('c').press_ext(SCAN_F2).press('d');
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 16, 46), "[ Sort Field Selection - Descending Sequence ]");
    EXPECT_EQ(s.text(2, 44, 4), "Size");
    EXPECT_EQ(rtrim(s.text(2, 48, 30)), "");
    // "D" is no item here: the menu stays on Name.
    Scenario again;
    mount_coco(again, disk);
    again.press('d').press('c').press_ext(SCAN_F2).press('d').press('d');
    again.run_until_idle();
    EXPECT_EQ(again.attr(2, 25), menu_selected());
}

TEST(BrowserSort, SortingRedrawsPageOneAndTheDialogueRestoresTheBrowser) {
    Scenario s;
    write_sized(s, "P", 5);
    write_sized(s, "Q", 3);
    write_sized(s, "R", 5);
    write_sized(s, "S", 1);
    write_sized(s, "T", 4);
    s.press('d').press('m').press_ext(SCAN_DOWN).press_ext(SCAN_F2).press('a').press('s').esc().esc();
    s.run_until_idle();
    EXPECT_EQ(listed(s, 0), "S                 1");
    EXPECT_EQ(listed(s, 1), "Q                 3");
    EXPECT_EQ(listed(s, 2), "T                 4");
    EXPECT_EQ(listed(s, 3), "P                 5");
    EXPECT_EQ(listed(s, 4), "R                 5");
    // browser_state.current_index kept its number: record 2, now Q.
    EXPECT_EQ(highlighted_offset(s), 1);
    EXPECT_EQ(centred_detail(s).substr(0, 5), "Q  3 ");
    EXPECT_EQ(s.text(6, 23, 18), "[ File Directory ]");
    EXPECT_EQ(s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir");
}

TEST(BrowserSort, DescendingByNameWithinOneDialogueAfterAnotherSort) {
    Scenario s;
    write_sized(s, "AA.BAS", 1);
    write_sized(s, "ZZ.ASC", 2);
    write_sized(s, "MM.TXT", 3);
    s.press('d').press('m').press_ext(SCAN_F2).press('a').press('e').esc().press('d').press('n');
    s.esc().esc();
    s.run_until_idle();
    EXPECT_EQ(listed(s, 0).substr(0, 2), "ZZ");
    EXPECT_EQ(listed(s, 1).substr(0, 2), "MM");
    EXPECT_EQ(listed(s, 2).substr(0, 2), "AA");
}

TEST(BrowserSort, OneRecordF2DoesNothing) {
    Scenario s;
    write_sized(s, "ONLY.TXT", 1);
    s.press('d').press('m').press_ext(SCAN_F2);
    s.run_until_idle();
    EXPECT_EQ(s.text(6, 23, 18), "[ File Directory ]");
    EXPECT_NE(s.text(1, 27, 25), "[ Sort Sequence Options ]");
}

TEST(BrowserReload, F3LoadsTheOtherSideAndShowsItsFirstPage) {
    Scenario s;
    write_numbered_files(s, 60);
    CocoImage disk;
    disk.file("HELLO   BAS", 100);
    mount_coco(s, disk);
    s.press('d').press('m').press_ext(SCAN_F8).press_ext(SCAN_F3);
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 29, 20), "[ Reload Directory ]");
    EXPECT_EQ(s.text(2, 33, 4), "COCO");
    EXPECT_EQ(s.attr(2, 33), menu_selected());
    EXPECT_NE(s.text(6, 23, 18), "[ File Directory ]");

    Scenario coco;
    write_numbered_files(coco, 60);
    mount_coco(coco, disk);
    coco.press('d').press('m').press_ext(SCAN_F8).press_ext(SCAN_F3).press('c');
    coco.run_until_idle();
    EXPECT_EQ(coco.text(5, 1, 20), "COCO Directory of B:");
    EXPECT_EQ(listed(coco, 0), "HELLO    BAS    100");
    EXPECT_EQ(highlighted_offset(coco), 0);
    EXPECT_EQ(coco.text(6, 23, 18), "[ File Directory ]");
    EXPECT_EQ(coco.message(), " ESC=Exit  F3=Reload  F4=Chg Dir");
    EXPECT_EQ(coco.text(14, 66, 12), "Loaded:    1");
}

TEST(BrowserReload, EscapeOnTheReloadMenuReturnsToTheBrowserAsItWas) {
    Scenario s;
    write_numbered_files(s, 5);
    s.press('d').press('m').press_ext(SCAN_DOWN).press_ext(SCAN_F3).esc();
    s.run_until_idle();
    EXPECT_EQ(s.text(6, 23, 18), "[ File Directory ]");
    EXPECT_EQ(highlighted_offset(s), 1);
    EXPECT_EQ(centred_detail(s).substr(0, 11), "F02.DAT  2 ");
    EXPECT_EQ(s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir");
    EXPECT_EQ(rtrim(s.text(2, 1, 78)), "");
}

TEST(BrowserReload, ReloadingAnEmptyDirectoryEndsTheBrowser) {
    Scenario s;
    write_numbered_files(s, 5);
    CocoImage empty;
    mount_coco(s, empty);
    s.press('d').press('m').press_ext(SCAN_F3).press('c');
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 30, 18), "[ Directory Menu ]");
    EXPECT_EQ(rtrim(s.text(7, 1, 63)), "");
    EXPECT_EQ(s.text(5, 66, 13), "68 grans free");
}

TEST(BrowserChangeDirectory, F4ChangesTheDirectoryAndRebuildsPageOne) {
    Scenario s;
    write_numbered_files(s, 60);
    s.press('d').press('m').press_ext(SCAN_F8).press_ext(SCAN_F4).esc();  // nothing entered
    s.run_until_idle();
    EXPECT_EQ(s.text(6, 23, 18), "[ File Directory ]");
    EXPECT_EQ(listed(s, 0), "F49      DAT     49");  // still on page 2

    Scenario changed;
    write_numbered_files(changed, 60);
    changed.press('d').press('m').press_ext(SCAN_F8).press_ext(SCAN_F4).type("\\").enter();
    changed.run_until_idle();
    EXPECT_EQ(listed(changed, 0), "F01      DAT      1");
    EXPECT_EQ(highlighted_offset(changed), 0);
    EXPECT_EQ(changed.text(6, 23, 18), "[ File Directory ]");
}

// The browser in picking mode during a copy or erase, called directly.
class BrowserWildcard : public ::testing::Test {
protected:
    void SetUp() override {
        write_numbered_files(s, 3);
        start_without_menu();
        show_msdos_directory();
        work_title = "[ Copy MSDOS File ]";
        recovery_state.selection_mode = true;
    }
    int browse_until_idle() {
        try {
            return browse(true);
        } catch (const ScriptExhausted&) {
            return -1;
        }
    }
    Scenario s;
};

TEST_F(BrowserWildcard, KeyLineOffersF5AndTheFieldOpensInItsWindow) {
    s.press_ext(SCAN_F5).type("ab");
    EXPECT_EQ(browse_until_idle(), -1);
    EXPECT_EQ(recovery_state.open_window_count, 1);
    EXPECT_EQ(s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir  F5=Wildcard");
    EXPECT_EQ(s.text(9, 16, 24), "Enter wildcard filespec:");
    EXPECT_EQ(s.text(11, 18, 2), ">>");
    EXPECT_EQ(s.text(11, 21, 13), "ab___________");
    EXPECT_EQ(s.attr(11, 23), hi_text());
    EXPECT_EQ(s.text(11, 35, 2), "<<");
    EXPECT_EQ(s.text(13, 16, 11), "ESC = Abort");
    EXPECT_EQ(s.attr(8, 15), border_selected());
    EXPECT_EQ(s.attr(7, 1), normal_text());  // the highlight is drawn normal meanwhile
}

TEST_F(BrowserWildcard, APatternEndsTheBrowserAsEnter) {
    s.press_ext(SCAN_DOWN).press_ext(SCAN_F5).type("a*.bas").enter();
    EXPECT_EQ(browse_until_idle(), 13);
    EXPECT_TRUE(recovery_state.wildcard_selected);
    EXPECT_EQ(std::string(dir_store.work_record.coco.name, 11), "A???????BAS");
    EXPECT_EQ(recovery_state.open_window_count, 0);
    EXPECT_EQ(browser_state.current_index, 2u);
    // The screen stays as the field left it: inactive panel, no title, no highlight.
    EXPECT_NE(s.text(6, 22, 19), "[ Copy MSDOS File ]");
    EXPECT_EQ(highlighted_offset(s), -1);
    EXPECT_EQ(listed(s, 2), "F03      DAT      3");  // the window is gone
}

TEST_F(BrowserWildcard, EscapeOrAnEmptyFieldReturnsToTheBrowser) {
    for (int ending : {int{KEY_ESC}, int{KEY_ENTER}}) {
        s.press_ext(SCAN_DOWN).press_ext(SCAN_F5).type("x");
        if (ending == KEY_ENTER) s.press(KEY_BACKSPACE);
        s.press(ending);
        EXPECT_EQ(browse_until_idle(), -1);
        EXPECT_FALSE(recovery_state.wildcard_selected);
        EXPECT_EQ(recovery_state.open_window_count, 0);
        EXPECT_EQ(highlighted_offset(s), 1);
        EXPECT_EQ(s.text(6, 22, 19), "[ Copy MSDOS File ]");
        EXPECT_EQ(listed(s, 2), "F03      DAT      3");  // the window is gone
        browser_state.current_index = 1;
    }
    s.esc();
    EXPECT_EQ(browse_until_idle(), 27);
}

TEST_F(BrowserWildcard, OutsideACopyOrEraseF5DoesNothing) {
    recovery_state.selection_mode = false;
    s.press_ext(SCAN_F5);
    EXPECT_EQ(browse_until_idle(), -1);
    EXPECT_EQ(recovery_state.open_window_count, 0);
    EXPECT_EQ(s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir");
}

}  // namespace
}  // namespace vk::test
