// The terminal closed in the middle of a copy to COCO: the real program,
// its diskette calls slowed down, gets SIGHUP while it writes. It must roll
// the diskette back to what it was (the old file of the same name whole),
// restore the terminal and exit with 129.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "e2e/slowed_program.h"
#include "e2e/tmux_session.h"
#include "platform/disk/image_journal.h"
#include "support/dir_fixtures.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Waits until the copy has begun to write: its journal is beside the image.
bool wait_for_copy_to_write(const fs::path& image) {
    for (int tries = 0; tries < 400; ++tries) {
        if (fs::exists(host::journal_path(image, -1))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST(CocoSignalEndToEnd, HangUpMidCopyRollsTheDiskBackToTheOldFile) {
    REQUIRE_TOOL(TmuxSession::available(), "tmux");
    REQUIRE_IMGTOOL();
    TempDir directory;
    const fs::path drive_a = directory.path() / "a";
    fs::create_directory(drive_a);
    directory.write("a/BIG.BIN", std::string(20 * 2304, 'b'));
    CocoImage disk;
    disk.file("BIG     BIN", 1000, 2);
    const fs::path image = directory.path() / "coco.dsk";
    disk.write(image);

    const std::string program = slowed_program(drive_a, image, 20);
    TmuxSession session(80, 25, "sh -c " + shell_quote(program + "; echo EXIT=$?; stty -a; sleep 60"),
                        directory.path());
    ASSERT_TRUE(session.wait_for_text("[ Primary Menu ]")) << session.screen_text();
    ASSERT_TRUE(start_copy_to_coco(session, "BIG.BIN")) << session.screen_text();
    ASSERT_TRUE(wait_for_copy_to_write(image)) << session.screen_text();
    const int pid = session.program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    ASSERT_TRUE(session.wait_for_text("EXIT=")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_text("icanon")) << session.screen_text();
    const std::string screen = session.screen_text();
    EXPECT_NE(screen.find("EXIT=129"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;

    EXPECT_EQ(read_file(image), disk.bytes);
    EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
    long bytes_free = 0;
    const std::vector<ImgtoolEntry> listing = imgtool_dir(image, bytes_free);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].name, "BIG.BIN");
    EXPECT_EQ(listing[0].size, 1000);
    EXPECT_EQ(bytes_free, 67L * 2304);
}

}  // namespace
}  // namespace vk::test
