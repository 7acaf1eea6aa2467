// COCO names that MS-DOS refuses: the check of the characters and periods,
// and what the user sees when a copy meets one.
#include <gtest/gtest.h>

#include <string>

#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/state_probes.h"
#include "support/transfer_scenario.h"
#include "transfer/copy.h"

namespace vk::test {
namespace {

struct NameCase {
    const char* name;
    char bad;  // the character reported, 0 when the name passes
};

TEST(CheckMsdosName, RefusesTheFirstBadCharacterThenASecondPeriod) {
    // clang-format off
    const NameCase cases[] = {
        {"HELLO.BAS", 0}, {"hello.bas", 0}, {"CAF\x90.TXT", 0}, {"README.", 0}, {"A&B!#$%.~_-", 0},
        {"A B.BAS", ' '}, {"A|B", '|'}, {"A]B", ']'}, {"A\\B", '\\'}, {"A[B", '['}, {"A?B", '?'},
        {"A>B", '>'}, {"A=B", '='}, {"A<B", '<'}, {"A;B", ';'}, {"A:B", ':'}, {"A/B", '/'},
        {"A,B", ','}, {"A+B", '+'}, {"A*B", '*'}, {"A\"B", '"'},
        {"A.B.BAS", '.'}, {"A.B+C.D", '+'}, {"AB.C D", ' '}, {"A..", '.'},
        // A COCO name of blanks: nothing before the period, or nothing at all.
        {".BAS", '.'}, {"", ' '},
    };
    // clang-format on
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_error_state();
        if (c.bad == 0) {
            check_msdos_name(c.name);
            continue;
        }
        const ErrorState raised = expect_abort([&] { check_msdos_name(c.name); });
        EXPECT_EQ(raised.error_type, ERROR_PROGRAM);
        EXPECT_EQ(raised.error_code, PE_BAD_MSDOS_CHAR);
        EXPECT_EQ(raised.phrase, PH_OPENING);
        EXPECT_EQ(raised.bad_char, c.bad);
        EXPECT_EQ(raised.bad_name, c.name);
    }
}

// A COCO name with a blank, a period or a plus sign, or a name of blanks,
// copied to MS-DOS.
TEST(CopyNames, RefusedWithTheCharacterAndTheNameAndNothingCreated) {
    struct Case {
        const char* name_ext;
        const char* message;
    };
    const Case cases[] = {
        {"A B     BAS", " Copy File - Invalid MSDOS char ( ) in filename A B.BAS while opening file"},
        {"A.B     BAS", " Copy File - Invalid MSDOS char (.) in filename A.B.BAS while opening file"},
        {"A+B     BAS", " Copy File - Invalid MSDOS char (+) in filename A+B.BAS while opening file"},
        {"        BAS", " Copy File - Invalid MSDOS char (.) in filename .BAS while opening file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name_ext);
        Scenario s;
        CocoImage disk;
        disk.file(c.name_ext, 100);
        mount_coco(s, disk);
        pick(copy_from(s, 'c'));
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.message);
        EXPECT_TRUE(primary_menu_on_first_item(s));
        EXPECT_TRUE(host_files(s.msdos).empty());
        EXPECT_EQ(host::open_handle_count(), 0);
    }
}

}  // namespace
}  // namespace vk::test
