// Erasing MS-DOS files whose host names need aliases: every erase acts on the
// host file the listing showed, however the neighbours change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/browser_screen.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

using Names = std::vector<std::string>;

// Three host names that are one DOS name in three cases. HELLO.BAS keeps the
// plain name; the others get aliases in host-name order.
TEST(EraseHostNames, EraseAfterEraseActsOnTheFileListed) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload);
        Scenario s;
        s.write_msdos_file("HELLO.BAS", "1");
        s.write_msdos_file("Hello.Bas", "abc");
        s.write_msdos_file("hello.bas", "abcdef");
        pick(erase_on(s, 'm'), 0);  // HELLO.BAS
        // The record listed first now is HELLO~1.BAS, 3 bytes: Hello.Bas.
        pick(s.press('m'), 0);
        // A fresh listing still names the survivor by the alias it was given.
        if (reload) s.esc().press('d').press('m');
        s.run_until_idle();
        EXPECT_EQ(host_files(s.msdos), (Names{"hello.bas"}));
        EXPECT_EQ(s.read_msdos_file("hello.bas"), "abcdef");
        if (reload) {
            EXPECT_EQ(rtrim(listed(s, 0)), "HELLO~2  BAS      6");
            EXPECT_EQ(rtrim(listed(s, 1)), "");
        } else {
            EXPECT_EQ(s.message(), " MSDOS file HELLO~1.BAS erased");
            EXPECT_EQ(rtrim(listed(s, 0)), "HELLO~2  BAS      6");
        }
    }
}

// Long names whose aliases the old neighbours' erases used to shift: each
// wildcard erase finds the next file under the alias the listing gave it.
TEST(EraseHostNames, WildcardEraseOverLongNamesErasesEveryMatch) {
    Scenario s;
    s.write_msdos_file("Report January.txt", "jan");
    s.write_msdos_file("Report February.txt", "feb");
    s.write_msdos_file("Report March.txt", "mar");
    s.write_msdos_file("keep.txt", "keep");
    pick_pattern(erase_on(s, 'm'), "REPORT*.*");
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 3 file(s) selected by wildcard, 3 file(s) erased (REPORT??.??\?)");
    EXPECT_EQ(host_files(s.msdos), (Names{"keep.txt"}));
    EXPECT_EQ(menu_title(s), "[ Erase File Menu ]");
}

}  // namespace
}  // namespace vk::test
