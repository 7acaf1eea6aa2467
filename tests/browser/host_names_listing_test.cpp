// Host directories as the MS-DOS listing shows them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/browser_screen.h"
#include "support/dir_fixtures.h"
#include "support/scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Mixed case, names that do not fit 8.3, two pairs that would collide, a
// hidden and a read-only file, a file older than 1980 and two directories.
void write_host_files(Scenario& s) {
    s.write_msdos_file("Hello.Bas", "hello");
    s.write_msdos_file("my notes.txt", "1");
    s.write_msdos_file("my notebook.txt", "22");
    s.write_msdos_file("README.TXT", "333");
    s.write_msdos_file("readme.txt", "4444");
    s.write_msdos_file(".profile", "55555");
    s.write_msdos_file("locked.dat", "666666");
    ::chmod((s.msdos / "locked.dat").c_str(), 0444);
    s.write_msdos_file("ancient.txt", "7777777");
    set_local_mtime(s.msdos / "ancient.txt", 1975, 6, 1, 12, 0, 0);
    fs::create_directory(s.msdos / "SUBDIR");
    fs::create_directory(s.msdos / "other dir");
}

TEST(HostNamesListing, HostNamesBecomeUniqueDosNamesAndOnlyFilesAreListed) {
    Scenario s;
    write_host_files(s);
    s.press('d').press('m');
    s.run_until_idle();
    const std::vector<std::string> expected = {
        "ANCIENT  TXT      7", "HELLO    BAS      5", "LOCKED   DAT      6", "MYNOTE~1 TXT      2",
        "MYNOTE~2 TXT      1", "PROFIL~1          5", "README   TXT      3", "README~1 TXT      4",
    };
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(listed(s, static_cast<int>(k)), expected[k]);
    EXPECT_EQ(rtrim(listed(s, 8)), "");  // no directory among them
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    8");
}

struct DetailCase {
    int downs;
    std::string start;
    std::string end;
};

TEST(HostNamesListing, DetailLinesShowClampedDatesAndTheAttributes) {
    const DetailCase cases[] = {
        {0, "ANCIENT.TXT  7  01/01/80  00:00:00  ", "A---"},  // before 1980: the first DOS date
        {2, "LOCKED.DAT  6  ", "A-R-"},
        {5, "PROFIL~1  5  ", "AH--"},
    };
    for (const DetailCase& c : cases) {
        Scenario s;
        write_host_files(s);
        s.press('d').press('m');
        for (int i = 0; i < c.downs; ++i) s.press_ext(SCAN_DOWN);
        s.run_until_idle();
        const std::string detail = centred_detail(s);
        EXPECT_EQ(detail.substr(0, c.start.size()), c.start);
        EXPECT_EQ(detail.substr(detail.size() - 4), c.end) << detail;
    }
}

}  // namespace
}  // namespace vk::test
