#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "browser/picker.h"
#include "errors/error_state.h"
#include "platform/disk/disk_faults.h"
#include "support/browser_screen.h"
#include "support/dir_fixtures.h"
#include "support/scenario.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

// The pickers as Copy, Erase and the others call them.
class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        CocoImage disk;
        disk.file("HELLO   BAS", 100).file("README     ", 50, 3, 0xFF).file("A       BAS", 10);
        disk.file("MY FILE BAS", 20);
        disk.write(s.path("coco.dsk"));
        s.mount('B', s.path("coco.dsk"));
        s.write_msdos_file("NOTES.TXT", "n");
        s.write_msdos_file("PROGRAM", "p");
        start_without_menu();
        work_title = "[ Copy COCO File ]";
    }
    // Moves the highlight down, then picks.
    void pick_after(int downs) {
        for (int i = 0; i < downs; ++i) s.press_ext(SCAN_DOWN);
        s.enter();
    }
    Scenario s;
};

TEST_F(Picker, CocoNamesLoseTrailingBlanksAndAPeriodWithoutExtension) {
    const char* expected[] = {"HELLO.BAS", "README", "A.BAS", "MY FILE.BAS"};
    const long sizes[] = {100, 50, 10, 20};
    for (int k = 0; k < 4; ++k) {
        s.press_ext(SCAN_HOME);
        pick_after(k);
        EXPECT_EQ(pick_coco_file(), std::optional<std::string>(expected[k]));
        EXPECT_FALSE(recovery_state.wildcard_selected);
        EXPECT_EQ(browser_state.current_index, static_cast<unsigned>(k + 1));
        EXPECT_EQ(dir_store.work_record.coco.size, sizes[k]);
    }
}

TEST_F(Picker, ConsecutivePicksOfOneSideReadTheDirectoryOnce) {
    host::reset_disk_call_count();
    pick_after(0);
    ASSERT_TRUE(pick_coco_file());
    EXPECT_GT(host::disk_call_count(), 0);
    host::reset_disk_call_count();
    pick_after(1);
    EXPECT_EQ(pick_coco_file(), std::optional<std::string>("README"));
    EXPECT_EQ(host::disk_call_count(), 0);
}

TEST_F(Picker, APickOfTheOtherSideLoadsItsDirectory) {
    pick_after(0);
    ASSERT_TRUE(pick_coco_file());
    pick_after(1);
    EXPECT_EQ(pick_msdos_file(), std::optional<std::string>("PROGRAM"));
    EXPECT_EQ(dir_store.loaded_side, Side::MSDOS);
    EXPECT_EQ(dir_store.files_loaded, 2u);
    EXPECT_EQ(s.text(5, 1, 21), "MSDOS Directory of A:");
}

TEST_F(Picker, AfterTheStoreIsClosedTheNextPickLoadsAgain) {
    pick_after(0);
    ASSERT_TRUE(pick_coco_file());
    store_close();
    host::reset_disk_call_count();
    pick_after(0);
    EXPECT_EQ(pick_coco_file(), std::optional<std::string>("HELLO.BAS"));
    EXPECT_GT(host::disk_call_count(), 0);
}

TEST_F(Picker, EscapeAndAnEmptyDirectoryGiveNone) {
    s.esc();
    EXPECT_EQ(pick_msdos_file(), std::nullopt);
    CocoImage().write(s.path("coco.dsk"));
    store_close();
    EXPECT_EQ(pick_coco_file(), std::nullopt);
    EXPECT_EQ(s.text(5, 1, 20), "COCO Directory of B:");
    EXPECT_EQ(s.text(5, 66, 13), "68 grans free");
}

struct PatternCase {
    const char* typed;
    const char* coco_text;
    const char* msdos_text;
};

TEST_F(Picker, PatternsComeBackAsPatternText) {
    recovery_state.selection_mode = true;
    const PatternCase cases[] = {
        {"*.bas", "????????.BAS", "????????.BAS"},
        {"*", "????????", "????????."},
        {"h*.*", "H???????.???", "H???????.???"},
        {"ab.c", "AB.C", "AB.C"},
    };
    for (const PatternCase& c : cases) {
        s.press_ext(SCAN_F5).type(c.typed).enter();
        EXPECT_EQ(pick_coco_file(), std::optional<std::string>(c.coco_text)) << c.typed;
        EXPECT_TRUE(recovery_state.wildcard_selected);
        s.press_ext(SCAN_F5).type(c.typed).enter();
        EXPECT_EQ(pick_msdos_file(), std::optional<std::string>(c.msdos_text)) << c.typed;
        EXPECT_TRUE(recovery_state.wildcard_selected);
    }
}

TEST_F(Picker, APickOnTheOtherSidesListingShowsTheAskedSideAgain) {
    // F3 replaces the COCO listing by the MS-DOS directory; Enter there is no
    // COCO file, so the COCO directory comes back for the pick.
    s.press_ext(SCAN_F3).press('m').enter();
    s.press_ext(SCAN_DOWN).enter();
    EXPECT_EQ(pick_coco_file(), std::optional<std::string>("README"));
    EXPECT_EQ(dir_store.loaded_side, Side::COCO);
    EXPECT_EQ(dir_store.work_record.coco.file_type, 3);
    // The same for a pattern typed on the other side's listing.
    recovery_state.selection_mode = true;
    s.press_ext(SCAN_F3).press('m').press_ext(SCAN_F5).type("*.txt").enter();
    s.esc();
    EXPECT_EQ(pick_coco_file(), std::nullopt);
    EXPECT_EQ(dir_store.loaded_side, Side::COCO);
    EXPECT_EQ(s.text(5, 1, 20), "COCO Directory of B:");
}

TEST_F(Picker, MsdosPickerRefusesACocoRecordLoadedByF3) {
    s.press_ext(SCAN_F3).press('c').enter();
    s.enter();
    EXPECT_EQ(pick_msdos_file(), std::optional<std::string>("NOTES.TXT"));
    EXPECT_EQ(dir_store.loaded_side, Side::MSDOS);
}

}  // namespace
}  // namespace vk::test
