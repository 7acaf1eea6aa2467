// What the program knows of an MS-DOS directory lasts one operation: a file
// that appears behind the program's back while it waits for a key is seen
// by the next operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coco_disk.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

using Names = std::vector<std::string>;

// The directory is read by a listing; then hello.bas appears on the host.
// The copy of HELLO.BAS replaces it (the same DOS name in another case)
// instead of making a second file beside it.
TEST(CopySeesHostChanges, AFileMadeWhileTheProgramWaitedIsReplaced) {
    Scenario s;
    s.write_msdos_file("other.txt", "other");
    CocoImage disk;
    disk.file("HELLO   BAS", 300);
    mount_coco(s, disk);
    s.press('d').press('m').esc().esc();  // lists A:, back to the primary menu
    const std::size_t copy_keys_from = s.console.keys.size();
    pick(copy_from(s, 'c'), 0);
    const std::size_t all_keys = s.console.keys.size();
    bool made = false;
    s.console.stop_before_read = [&] {
        if (!made && s.console.keys.size() == all_keys - copy_keys_from) {
            s.write_msdos_file("hello.bas", "made behind the program's back");
            made = true;
        }
        return false;
    };
    s.run_until_idle();
    ASSERT_TRUE(made);
    EXPECT_EQ(s.message(), " COCO file HELLO.BAS copied, 300 bytes");
    EXPECT_EQ(host_files(s.msdos), (Names{"hello.bas", "other.txt"}));
    EXPECT_EQ(s.read_msdos_file("hello.bas").size(), 300u);
}

}  // namespace
}  // namespace vk::test
