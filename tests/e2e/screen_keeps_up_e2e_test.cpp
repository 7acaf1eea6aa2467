// The screen follows long work on slow media: the real program, its
// diskette calls slowed down, shows format's track line while the tracks
// are being formatted, and a copy's closed menus while the copy runs, not
// only once the work is done and the program waits for a key again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/slowed_program.h"
#include "e2e/tmux_session.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* TRACK_LINE = "Formating COCO disk in drive B:, track ";

// The track number the format line shows, or -1 when it is not on the screen.
int track_shown(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        const auto at = row.find(TRACK_LINE);
        if (at != std::string::npos) return std::atoi(row.c_str() + at + std::string(TRACK_LINE).size());
    }
    return -1;
}

TEST(ScreenKeepsUpEndToEnd, FormatShowsEachTrackLineWhileItFormats) {
    REQUIRE_TOOL(TmuxSession::available(), "tmux");
    TempDir directory;
    const fs::path drive_a = directory.path() / "a";
    fs::create_directory(drive_a);
    const fs::path image = directory.path() / "new.dsk";
    // 35 tracks of at least 60 ms each: a format of two seconds or more.
    TmuxSession session(80, 25, "sh -c " + shell_quote(slowed_program(drive_a, image, 60) + "; sleep 60"),
                        directory.path());
    ASSERT_TRUE(session.wait_for_text("[ Primary Menu ]")) << session.screen_text();
    session.send_keys({"f"});
    ASSERT_TRUE(session.wait_for_text("[ Format Diskette Menu ]")) << session.screen_text();
    session.send_keys({"y"});
    // A track well before the last is seen while the format is under way.
    int first_seen = -1;
    ASSERT_TRUE(session.wait_for([&](const std::vector<std::string>& rows) {
        first_seen = track_shown(rows);
        return first_seen >= 0;
    })) << session.screen_text();
    EXPECT_LT(first_seen, 30) << session.screen_text();
    // And later tracks follow it, before the format has ended.
    ASSERT_TRUE(session.wait_for([&](const std::vector<std::string>& rows) { return track_shown(rows) > first_seen; }))
        << session.screen_text();
    ASSERT_TRUE(session.wait_for_text("[ Format Diskette Menu ]")) << session.screen_text();
    EXPECT_EQ(fs::file_size(image), 35u * 18 * 256);
}

TEST(ScreenKeepsUpEndToEnd, ACopyShowsItsMenusClosedWhileItCopies) {
    REQUIRE_TOOL(TmuxSession::available(), "tmux");
    TempDir directory;
    const fs::path drive_a = directory.path() / "a";
    fs::create_directory(drive_a);
    directory.write("a/BIG.BIN", std::string(30 * 2304, 'b'));
    const fs::path image = directory.path() / "coco.dsk";
    directory.write("coco.dsk", std::string(35 * 18 * 256, '\xff'));
    TmuxSession session(80, 25, "sh -c " + shell_quote(slowed_program(drive_a, image, 20) + "; sleep 60"),
                        directory.path());
    ASSERT_TRUE(session.wait_for_text("[ Primary Menu ]")) << session.screen_text();
    ASSERT_TRUE(start_copy_to_coco(session, "BIG.BIN")) << session.screen_text();
    // 30 granules of 9 slowed sector writes: several seconds of copying,
    // during which the file type menu is seen closed.
    ASSERT_TRUE(session.wait_for([](const std::vector<std::string>& rows) {
        std::string all;
        for (const std::string& row : rows) all += row + "\n";
        return all.find("[ Select COCO Filetype ]") == std::string::npos && all.find("copied") == std::string::npos;
    })) << session.screen_text();
    ASSERT_TRUE(session.wait_for_text("copied")) << session.screen_text();
}

}  // namespace
}  // namespace vk::test
