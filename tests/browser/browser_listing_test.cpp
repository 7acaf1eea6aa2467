// The listings of the Dir command as the user sees them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "browser/dir_store.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"
#include "support/browser_screen.h"
#include "support/dir_fixtures.h"
#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

constexpr const char* TITLE = "[ File Directory ]";

TEST(BrowserListing, MsdosDirectoryAsDesigned) {
    Scenario s;
    s.write_msdos_file("HELLO.BAS", std::string(5476, 'h'));
    set_local_mtime(s.msdos / "HELLO.BAS", 1986, 3, 7, 10, 5, 8);
    ::chmod((s.msdos / "HELLO.BAS").c_str(), 0444);
    s.write_msdos_file("zed.txt", "zz");
    s.press('d').press('m');
    s.run_until_idle();

    EXPECT_EQ(rtrim(s.text(5, 1, 40)), "MSDOS Directory of A:\\");
    EXPECT_EQ(s.text(6, 23, 18), TITLE);
    EXPECT_EQ(s.attr(6, 23), border_selected());
    EXPECT_EQ(listed(s, 0), "HELLO    BAS   5476");
    EXPECT_EQ(listed(s, 1), "ZED      TXT      2");
    EXPECT_EQ(s.attr(8, 1), normal_text());
    // The highlight covers exactly the short line.
    for (int c = 1; c < 20; ++c) EXPECT_EQ(s.attr(7, c), menu_selected()) << c;
    EXPECT_EQ(s.attr(7, 20), 0x07);
    EXPECT_EQ(s.ch(7, 20), ' ');
    // The detail line, centred on row 3 in hi_text.
    const std::string detail = "HELLO.BAS  5476  03/07/86  10:05:08  A-R-";
    EXPECT_EQ(s.text(3, (79 - 41) / 2, 41), detail);
    EXPECT_EQ(s.attr(3, 19), hi_text());
    EXPECT_EQ(centred_detail(s), detail);
    EXPECT_EQ(s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir");
}

// A directory of more files than the store holds lists the first files (on
// the MS-DOS side by DOS name, on the COCO side in directory order); the
// message line says so once, then shows the keys.
TEST(BrowserListing, ACutListSaysSoOnceOnTheMessageLine) {
    for (const char side : {'m', 'c'})
        for (bool key_pressed : {false, true}) {
            SCOPED_TRACE(side);
            Scenario s;
            for (const char* name : {"E.TXT", "b.txt", "D.TXT", "A.TXT", "C.TXT"}) s.write_msdos_file(name, "x");
            CocoImage disk;
            for (const char* name : {"A       TXT", "B       TXT", "C       TXT", "D       TXT"})
                disk.file(name, 10, 2);
            disk.write(s.path("coco.dsk"));
            s.mount('B', s.path("coco.dsk"));
            host::dos_state.free_memory_bytes = 3 * DIR_RECORD_BYTES;  // a store of three records
            s.press('d').press(side);
            if (key_pressed) s.press_ext(SCAN_DOWN);
            s.run_until_idle();
            EXPECT_EQ(listed(s, 0).substr(0, 12), "A        TXT");
            EXPECT_EQ(listed(s, 2).substr(0, 12), "C        TXT");
            EXPECT_EQ(rtrim(listed(s, 3)), "");
            if (key_pressed) {
                EXPECT_EQ(s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir");
            } else {
                EXPECT_EQ(s.message(), " Directory has more files: the list holds the first 3");
                EXPECT_EQ(s.attr(24, 1), hi_text());
            }
        }
}

TEST(BrowserListing, CocoDirectoryAsDesigned) {
    Scenario s;
    CocoImage disk;
    disk.file("MYPROG  BAS", 5476, 2).file("README     ", 300, 3, 0xFF);
    disk.write(s.path("coco.dsk"));
    s.mount('B', s.path("coco.dsk"));
    s.press('d').press('c');
    s.run_until_idle();

    EXPECT_EQ(s.text(5, 1, 21), "COCO Directory of B: ");
    EXPECT_EQ(s.text(5, 66, 13), "64 grans free");
    EXPECT_EQ(listed(s, 0), "MYPROG   BAS   5476");
    EXPECT_EQ(listed(s, 1), "README          300");
    EXPECT_EQ(highlighted_offset(s), 0);
    const std::string detail = "MYPROG.BAS  5476 (3)  M/L Pgm  Binary";
    EXPECT_EQ(centred_detail(s), detail);
    EXPECT_EQ(s.attr(3, (79 - static_cast<int>(detail.size())) / 2), hi_text());
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    2");
}

TEST(BrowserListing, EscapeLeavesThePageInTheInactivePanel) {
    Scenario s;
    write_numbered_files(s, 3);
    s.press('d').press('m').esc();
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 30, 18), "[ Directory Menu ]");
    EXPECT_EQ(listed(s, 0), "F01      DAT      1");
    EXPECT_EQ(highlighted_offset(s), -1);
    EXPECT_EQ(s.attr(7, 1), normal_text());
    EXPECT_NE(s.text(6, 23, 18), TITLE);
    EXPECT_EQ(s.attr(6, 10), border_normal());
}

TEST(BrowserListing, OneFileOffersNoSortAndEnterWhileViewingDoesNothing) {
    Scenario s;
    write_numbered_files(s, 1);
    s.press('d').press('m').enter().press_ext(SCAN_F5);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " ESC=Exit  F3=Reload  F4=Chg Dir");
    EXPECT_EQ(highlighted_offset(s), 0);
    EXPECT_EQ(s.text(6, 23, 18), TITLE);
    EXPECT_EQ(s.text(9, 16, 24), "                        ");  // no wildcard window
}

TEST(BrowserListing, AnEmptyDirectoryEndsTheBrowserAtOnce) {
    Scenario s;
    s.press('d').press('m');
    s.run_until_idle();
    EXPECT_EQ(s.text(1, 30, 18), "[ Directory Menu ]");
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    0");
    EXPECT_EQ(rtrim(s.text(5, 1, 40)), "MSDOS Directory of A:\\");
}

}  // namespace
}  // namespace vk::test
