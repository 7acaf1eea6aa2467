// Moving the highlight and paging in the browser.
#include <gtest/gtest.h>

#include <vector>

#include "support/browser_screen.h"
#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

// Opens the MS-DOS listing of count files and presses the extended keys.
struct Browse {
    explicit Browse(int count, const std::vector<int>& scans = {}) {
        write_numbered_files(s, count);
        s.press('d').press('m');
        for (int scan : scans) s.press_ext(scan);
        s.run_until_idle();
    }
    Scenario s;
};

TEST(BrowserKeys, FortyEightRecordsFillOnePageInThreeColumns) {
    Browse b(48, {SCAN_PGDN, SCAN_F8});
    EXPECT_EQ(listed(b.s, 0), "F01      DAT      1");   // row 7, column 1
    EXPECT_EQ(listed(b.s, 15), "F16      DAT     16");  // row 22, column 1
    EXPECT_EQ(listed(b.s, 16), "F17      DAT     17");  // row 7, column 23
    EXPECT_EQ(listed(b.s, 47), "F48      DAT     48");  // row 22, column 45
    EXPECT_EQ(b.s.text(7, 45, 3), "F33");
    EXPECT_EQ(highlighted_offset(b.s), 0);
    EXPECT_EQ(b.s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir");
}

struct MoveCase {
    int count;
    std::vector<int> scans;
    int expected_offset;  // on the page shown
};

TEST(BrowserKeys, MovesWrapWithinThePage) {
    const MoveCase cases[] = {
        {48, {SCAN_DOWN, SCAN_DOWN}, 2},
        {48, {SCAN_UP}, 47},             // first of the page to its last
        {48, {SCAN_END, SCAN_DOWN}, 0},  // last to first
        {48, {SCAN_RIGHT}, 16},
        {48, {SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT}, 32},  // third column: Right does nothing
        {48, {SCAN_LEFT}, 0},                            // first column: Left does nothing
        {48, {SCAN_RIGHT, SCAN_RIGHT, SCAN_LEFT}, 16},
        {48, {SCAN_END, SCAN_HOME}, 0},
        {48, {SCAN_DOWN, SCAN_END}, 47},
        {20, {SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_RIGHT}, 5},  // 22 > 20
        {20, {SCAN_DOWN, SCAN_RIGHT}, 17},
        {20, {SCAN_UP}, 19},
        {49, {SCAN_F8, SCAN_UP}, 0},  // a page of one record
        {49, {SCAN_F8, SCAN_DOWN}, 0},
        {60, {SCAN_F8, SCAN_END, SCAN_DOWN}, 0},  // 60 wraps to 49
        {60, {SCAN_F8, SCAN_LEFT}, 0},            // 49: Left does nothing
        {60, {SCAN_F8, SCAN_UP}, 11},             // 49 wraps to 60
        {60, {SCAN_UP}, 47},                      // page 1 never goes to page 2
    };
    for (const MoveCase& c : cases) {
        Browse b(c.count, c.scans);
        EXPECT_EQ(highlighted_offset(b.s), c.expected_offset) << c.count << " records, case ending " << c.scans.back();
    }
}

TEST(BrowserKeys, FortyNineRecordsPageToARecordOfItsOwnAndBack) {
    Browse first(49);
    EXPECT_EQ(first.s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir  F8=Page Dn");

    Browse second(49, {SCAN_DOWN, SCAN_F8});
    EXPECT_EQ(listed(second.s, 0), "F49      DAT     49");
    EXPECT_EQ(rtrim(second.s.text(8, 1, 63)), "");
    EXPECT_EQ(rtrim(second.s.text(7, 20, 44)), "");
    EXPECT_EQ(highlighted_offset(second.s), 0);
    EXPECT_EQ(second.s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir  F7=Page Up");

    Browse back(49, {SCAN_F8, SCAN_F7});
    EXPECT_EQ(listed(back.s, 48 - 1), "F48      DAT     48");
    EXPECT_EQ(highlighted_offset(back.s), 0);  // record 49 is not on page 1
    EXPECT_EQ(back.s.message(), " ESC=Exit  F2=Sort  F3=Reload  F4=Chg Dir  F8=Page Dn");
}

TEST(BrowserKeys, SixtyRecordsSecondPageHoldsFortyNineToSixty) {
    Browse b(60, {SCAN_PGDN, SCAN_END});
    EXPECT_EQ(listed(b.s, 0), "F49      DAT     49");
    EXPECT_EQ(listed(b.s, 11), "F60      DAT     60");
    EXPECT_EQ(rtrim(b.s.text(19, 1, 19)), "");
    EXPECT_EQ(highlighted_offset(b.s), 11);
    EXPECT_EQ(centred_detail(b.s).substr(0, 13), "F60.DAT  60  ");
    // PgDn on the last page and PgUp on the first do nothing.
    Browse last(60, {SCAN_PGDN, SCAN_PGDN});
    EXPECT_EQ(listed(last.s, 0), "F49      DAT     49");
    Browse top(60, {SCAN_PGUP, SCAN_F7});
    EXPECT_EQ(listed(top.s, 0), "F01      DAT      1");
    Browse up(60, {SCAN_F8, SCAN_PGUP});
    EXPECT_EQ(listed(up.s, 0), "F01      DAT      1");
}

TEST(BrowserKeys, MovingRedrawsTheOldLineAndTheDetailLine) {
    Browse b(30, {SCAN_DOWN, SCAN_DOWN});
    EXPECT_EQ(b.s.attr(7, 1), normal_text());
    EXPECT_EQ(b.s.attr(8, 1), normal_text());
    EXPECT_EQ(highlighted_offset(b.s), 2);
    EXPECT_EQ(centred_detail(b.s).substr(0, 12), "F03.DAT  3  ");
}

}  // namespace
}  // namespace vk::test
