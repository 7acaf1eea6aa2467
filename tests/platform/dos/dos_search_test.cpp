// Find first / find next over host directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "support/dir_fixtures.h"
#include "support/dos_drive_fixture.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

using DosSearchTest = DosDriveTest;

TEST_F(DosSearchTest, MixedCaseLongAndCollidingNamesInOneStableOrder) {
    for (const char* name :
         {"hello.bas", "README.TXT", "readme.txt", "my notes.txt", "Zed.Txt", "café.txt", "MYNOTE~1.TXT"}) {
        root.write(name, name);
    }
    fs::create_directory(root.path() / "Games");
    const Names expected = {"CAFE.TXT",     "GAMES",      "HELLO.BAS",    "MYNOTE~1.TXT",
                            "MYNOTE~2.TXT", "README.TXT", "README~1.TXT", "ZED.TXT"};
    EXPECT_EQ(list(), expected);
    EXPECT_EQ(list("*.*"), expected);
    EXPECT_EQ(list("A:*.*"), expected);
    EXPECT_EQ(list("a:\\*.*"), expected);

    // Each name opens its own host file.
    const std::pair<const char*, const char*> opens[] = {
        {"MYNOTE~1.TXT", "MYNOTE~1.TXT"}, {"MYNOTE~2.TXT", "my notes.txt"}, {"README.TXT", "README.TXT"},
        {"readme~1.txt", "readme.txt"},   {"Hello.Bas", "hello.bas"},       {"CAF\x82.TXT", "café.txt"},
    };
    for (const auto& [dos, content] : opens) {
        int handle = -1;
        ASSERT_EQ(host::dos_open(dos, host::OpenMode::Read, handle), 0) << dos;
        host::DosFile file(handle);
        char buffer[32];
        unsigned got = 0;
        ASSERT_EQ(host::dos_read(file.handle(), buffer, sizeof buffer, got), 0);
        EXPECT_EQ(std::string(buffer, got), content) << dos;
    }
}

// A search for one name (no wildcards) answers what the search over every
// entry would, for names cut to 8.3, any case, aliases, directories and
// attributes alike.
TEST_F(DosSearchTest, AOneNameSearchFindsWhatTheFullSearchWould) {
    for (const char* name : {"ABCDEFGH.TXT", "readme", "my notes.txt", ".hidden", "x.b"}) root.write(name, "x");
    fs::create_directory(root.path() / "Games");
    const char* const patterns[] = {"ABCDEFGH.TXT", "abcdefghij.txtx", "ABCDEFGH",  "README", "README.", "readme.t",
                                    "MYNOTE~1.TXT", "mynote~1.txt",    "HIDDEN~1",  "GAMES",  "X.B",     "X",
                                    ".B",           "A.B.C",           "NOSUCH.TXT"};
    for (const char* pattern : patterns) {
        for (const int attributes : {0x00, 0x02, 0x10, 0x3F}) {
            Names expected;
            for (const std::string& name : list("*.*", attributes)) {
                if (host::dos_pattern_matches(pattern, name)) expected.push_back(name);
            }
            EXPECT_EQ(list(pattern, attributes), expected) << pattern << " " << attributes;
        }
    }
}

TEST_F(DosSearchTest, AttributesAsDosHasThem) {
    root.write("plain.txt", "12345");
    root.write(".hidden", "");
    chmod(root.write("locked.txt", "").c_str(), 0444);
    fs::create_directory(root.path() / "dir");
    fs::create_directory(root.path() / ".config");
    mkfifo((root.path() / "pipe").c_str(), 0644);  // neither file nor directory: not listed

    struct AttrCase {
        const char* name;
        int attributes;
        std::uint32_t size;
    };
    for (const AttrCase c :
         {AttrCase{"PLAIN.TXT", 0x20, 5}, AttrCase{"HIDDEN~1", 0x22, 0}, AttrCase{"LOCKED.TXT", 0x21, 0},
          AttrCase{"DIR", 0x10, 0}, AttrCase{"CONFIG~1", 0x12, 0}}) {
        const host::FindData found = find(std::string("\\") + c.name);
        EXPECT_EQ(found.name, c.name);
        EXPECT_EQ(found.attributes, c.attributes) << c.name;
        EXPECT_EQ(found.size, c.size) << c.name;
    }
    EXPECT_EQ(list(), (Names{"CONFIG~1", "DIR", "HIDDEN~1", "LOCKED.TXT", "PLAIN.TXT"}));
    // Without the hidden and directory bits DOS returns only normal files.
    EXPECT_EQ(list("*.*", 0x00), (Names{"LOCKED.TXT", "PLAIN.TXT"}));
    EXPECT_EQ(list("*.*", 0x10), (Names{"DIR", "LOCKED.TXT", "PLAIN.TXT"}));
    EXPECT_EQ(list("*.*", 0x02), (Names{"HIDDEN~1", "LOCKED.TXT", "PLAIN.TXT"}));
    int handle = -1;
    EXPECT_EQ(host::dos_open("PIPE", host::OpenMode::Read, handle), 5);  // and it does not block
}

TEST_F(DosSearchTest, DotEntriesInSubdirectoriesOnly) {
    root.write("sub/inner/x.txt");
    root.write("sub/file.txt");
    EXPECT_EQ(list("\\*.*"), (Names{"SUB"}));
    EXPECT_EQ(list("\\SUB\\*.*"), (Names{".", "..", "FILE.TXT", "INNER"}));
    const host::FindData dot = find("\\SUB\\.");
    EXPECT_EQ(dot.attributes, 0x10);
    EXPECT_EQ(dot.size, 0u);
    EXPECT_EQ(list("\\SUB\\*.TXT"), (Names{"FILE.TXT"}));
    ASSERT_EQ(host::dos_change_directory("SUB\\INNER"), 0);
    EXPECT_EQ(list("*.*"), (Names{".", "..", "X.TXT"}));
    EXPECT_EQ(list("*.*", 0x00), (Names{"X.TXT"}));
}

TEST_F(DosSearchTest, PatternsSelectDosStyle) {
    for (const char* name : {"a.bas", "ab.bas", "abc.txt", "abc", "b.bas", "readme"}) root.write(name);
    EXPECT_EQ(list("*.BAS"), (Names{"A.BAS", "AB.BAS", "B.BAS"}));
    EXPECT_EQ(list("a*.bas"), (Names{"A.BAS", "AB.BAS"}));
    EXPECT_EQ(list("ABC.*"), (Names{"ABC", "ABC.TXT"}));
    EXPECT_EQ(list("*"), (Names{"ABC", "README"}));
    EXPECT_EQ(list("?.BAS"), (Names{"A.BAS", "B.BAS"}));
    EXPECT_EQ(list("ABC.TXT"), (Names{"ABC.TXT"}));
}

TEST_F(DosSearchTest, EndsAndFailuresGiveDosCodes) {
    root.write("only.txt");
    root.write("sub/x");
    host::DosSearch search;
    host::FindData found;
    ASSERT_EQ(host::dos_find_first("*.*", 0x3F, search, found), 0);
    EXPECT_EQ(found.name, "ONLY.TXT");
    ASSERT_EQ(host::dos_find_next(search, found), 0);
    EXPECT_EQ(found.name, "SUB");
    EXPECT_EQ(host::dos_find_next(search, found), 18);
    EXPECT_EQ(host::dos_find_next(search, found), 18);
    EXPECT_EQ(host::dos_find_first("*.BAS", 0x3F, search, found), 18);
    EXPECT_EQ(host::dos_find_first("\\NOPE\\*.*", 0x3F, search, found), 3);
    EXPECT_EQ(host::dos_find_first("\\ONLY.TXT\\*.*", 0x3F, search, found), 3);
    EXPECT_EQ(host::dos_find_first("\\", 0x3F, search, found), 2);
    // The empty subdirectory of an empty host directory still holds . and ..
    fs::remove(root.path() / "sub" / "x");
    EXPECT_EQ(list("\\SUB\\*.*"), (Names{".", ".."}));
}

TEST_F(DosSearchTest, DatesAndTimesPackedAndClampedToTheDosRange) {
    struct DateCase {
        const char* name;
        std::time_t when;
        std::uint16_t date;
        std::uint16_t time;
    };
    const DateCase cases[] = {
        {"A", local_moment(2001, 2, 3, 4, 5, 7), (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3},
        {"B", local_moment(1980, 1, 1, 0, 0, 0), (0 << 9) | (1 << 5) | 1, 0},
        {"C", local_moment(1979, 12, 31, 23, 59, 59), (0 << 9) | (1 << 5) | 1, 0},
        {"D", 0, (0 << 9) | (1 << 5) | 1, 0},
        {"E", -86400L * 365 * 30, (0 << 9) | (1 << 5) | 1, 0},
        {"F", local_moment(2107, 12, 31, 23, 59, 58), (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
        {"G", local_moment(2200, 6, 1, 12, 0, 0), (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
    };
    for (const auto& c : cases) set_mtime(root.write(c.name), c.when);
    for (const auto& c : cases) {
        const host::FindData found = find(c.name);
        EXPECT_EQ(found.date, c.date) << c.name;
        EXPECT_EQ(found.time, c.time) << c.name;
    }
}

TEST_F(DosSearchTest, SizesAboveTwoGigabytesAreClamped) {
    const auto big = root.write("big.dat");
    ASSERT_EQ(truncate(big.c_str(), 3LL * 1024 * 1024 * 1024), 0);  // sparse
    const auto edge = root.write("edge.dat");
    ASSERT_EQ(truncate(edge.c_str(), 2147483647LL), 0);
    EXPECT_EQ(find("BIG.DAT").size, 2147483647u);
    EXPECT_EQ(find("EDGE.DAT").size, 2147483647u);
}

TEST_F(DosSearchTest, TenThousandFiftyFilesListedCompletelyAndInOrder) {
    std::set<std::string> expected;
    for (int i = 10049; i >= 0; --i) {
        char name[32];
        if (i < 10000) {
            std::snprintf(name, sizeof name, "f%05d.dat", i);
        } else {
            std::snprintf(name, sizeof name, "a long file name %d.text", i);
        }
        const int fd = open((root.path() / name).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    const Names names = list();
    ASSERT_EQ(names.size(), 10050u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // The aliases from ~10 on keep one letter less, and 'F' sorts before '~'.
    EXPECT_EQ(names.front(), "ALONGF~1.TEX");
    EXPECT_EQ(names[8], "ALONGF~9.TEX");
    EXPECT_EQ(names[9], "ALONG~10.TEX");
    EXPECT_EQ(names[49], "ALONG~50.TEX");
    EXPECT_EQ(names[50], "F00000.DAT");
    EXPECT_EQ(names.back(), "F09999.DAT");
    EXPECT_EQ(list(), names);  // the same again
}

}  // namespace
}  // namespace vk::test
