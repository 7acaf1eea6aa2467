// Current directories and path resolution: every path, however written,
// stays inside the drive's root.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"
#include "support/dos_drive_fixture.h"
#include "support/dos_rename.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class DosPaths : public DosDriveTest {
protected:
    void SetUp() override {
        DosDriveTest::SetUp();
        root.write("GAMES/chess.bas", "chess");
        root.write("sub/deep/file.txt", "deep");
        root.write("top.txt", "top");
        outside.write("secret.txt", "secret");
        fs::create_directory_symlink(outside.path(), root.path() / "escape");
        fs::create_directory_symlink(root.path() / "sub", root.path() / "inlink");
        fs::create_directory_symlink("..", root.path() / "sub" / "up");
        fs::create_directory_symlink("../..", root.path() / "sub" / "out");
        fs::create_symlink(outside.path() / "secret.txt", root.path() / "link.txt");
        fs::create_symlink("sub/deep/file.txt", root.path() / "inside.txt");
        fs::create_symlink("nowhere", root.path() / "dangling.txt");
    }

    std::string current() {
        std::string path;
        EXPECT_EQ(host::dos_get_current_directory(0, path), 0);
        return path;
    }

    bool inside_root(const fs::path& path) {
        const auto rel = path.lexically_normal().lexically_relative(fs::canonical(root.path()));
        return !rel.empty() && *rel.begin() != "..";
    }

    TempDir outside;
};

TEST_F(DosPaths, ChangeDirectoryTable) {
    struct ChdirCase {
        const char* from;  // a directory to start in
        const char* path;
        int error;
        const char* result;
    };
    const ChdirCase cases[] = {
        {"\\", "\\", 0, ""},
        {"\\", "..", 0, ""},  // ".." at the root stays there
        {"\\", "\\..\\..\\GAMES", 0, "GAMES"},
        {"\\", "games", 0, "GAMES"},
        {"\\GAMES", "..", 0, ""},
        {"\\GAMES", "..\\..\\..\\SUB", 0, "SUB"},
        {"\\", "a:\\sub\\deep", 0, "SUB\\DEEP"},
        {"\\", "A:SUB/DEEP/", 0, "SUB\\DEEP"},
        {"\\SUB", "DEEP", 0, "SUB\\DEEP"},
        {"\\SUB", ".\\DEEP\\.", 0, "SUB\\DEEP"},
        {"\\", "\\SUB\\DEEP\\..\\..\\..", 0, ""},
        {"\\", "INLINK\\DEEP", 0, "INLINK\\DEEP"},  // a link inside the drive is followed
        {"\\SUB", "UP", 0, "SUB\\UP"},              // it points at the root itself
        {"\\SUB", "OUT", 3, "SUB"},                 // and this one just above it
        {"\\GAMES", "sub\\C:\\x", 3, "GAMES"},      // a drive letter inside a path
        {"\\GAMES", "\\NOPE", 3, "GAMES"},
        {"\\GAMES", "\\GAMES\\CHESS.BAS", 3, "GAMES"},
        {"\\GAMES", "\\ESCAPE", 3, "GAMES"},  // a link out of the drive is not
        {"\\GAMES", "\\DANGLING.TXT", 3, "GAMES"},
        {"\\GAMES", "J:\\", 3, "GAMES"},
        {"\\GAMES", "", 3, "GAMES"},
        {"\\GAMES", "\\\\SUB", 3, "GAMES"},
        {"\\GAMES", "...", 3, "GAMES"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(host::dos_change_directory(c.from), 0) << c.from;
        EXPECT_EQ(host::dos_change_directory(c.path), c.error) << c.path;
        EXPECT_EQ(current(), c.result) << c.path;
    }
}

TEST_F(DosPaths, NoPathResolvesOutsideTheRoot) {
    ASSERT_EQ(host::dos_change_directory("\\SUB\\DEEP"), 0);
    for (const char* path : {"..\\..\\..\\..\\etc\\passwd", "\\..\\..\\x", "A:..\\..\\..", "\\ESCAPE\\SECRET.TXT",
                             "\\LINK.TXT", "\\INLINK\\..\\..\\..", "\\SUB\\UP\\SUB\\OUT\\X", "..\\UP\\..\\..",
                             "C:\\..\\X", "\\GAMES\\..\\..\\GAMES\\CHESS.BAS"}) {
        const auto host = host::dos_host_path(path);
        if (host) {
            EXPECT_TRUE(inside_root(fs::weakly_canonical(*host))) << path << " -> " << *host;
        }
    }
    EXPECT_EQ(host::dos_host_path("\\..\\..\\x"), fs::canonical(root.path()) / "x");
    EXPECT_EQ(host::dos_host_path("\\SUB\\UP\\SUB\\UP\\TOP.TXT"), fs::canonical(root.path()) / "sub/up/sub/up/top.txt");
    EXPECT_FALSE(host::dos_host_path("\\LINK.TXT"));
}

TEST_F(DosPaths, ATargetThatNamesADirectoryIsThatDirectory) {
    // The last component ".." goes up, staying at the root; it is no name in
    // the directory it leaves.
    const fs::path canonical_root = fs::canonical(root.path());
    const struct {
        const char* path;
        fs::path host;
    } cases[] = {
        {"..\\..", canonical_root},           {"\\..", canonical_root}, {"\\SUB\\DEEP\\..", canonical_root / "sub"},
        {"\\SUB\\.", canonical_root / "sub"}, {"A:", canonical_root},
    };
    for (const auto& c : cases) {
        host::DosTarget target;
        ASSERT_EQ(host::resolve_dos_target(c.path, target), 0) << c.path;
        EXPECT_TRUE(target.names_directory) << c.path;
        EXPECT_EQ(target.host_path(), c.host) << c.path;
    }
}

TEST_F(DosPaths, FilesOutsideTheRootCannotBeReachedThroughLinks) {
    int handle = -1;
    EXPECT_EQ(host::dos_open("\\ESCAPE\\SECRET.TXT", host::OpenMode::Read, handle), 3);
    EXPECT_EQ(host::dos_open("\\LINK.TXT", host::OpenMode::Read, handle), 5);
    EXPECT_EQ(host::dos_create("\\LINK.TXT", handle), 5);
    EXPECT_EQ(host::dos_delete("\\LINK.TXT"), 5);
    EXPECT_EQ(host::dos_rename("\\LINK.TXT", "\\MINE.TXT"), 5);
    EXPECT_EQ(host::dos_create("\\DANGLING.TXT", handle), 5);
    EXPECT_EQ(outside.read("secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(outside.path() / "nowhere"));
    EXPECT_FALSE(fs::exists(root.path() / "nowhere"));

    // A link to a file inside the drive is that file.
    ASSERT_EQ(host::dos_open("\\INSIDE.TXT", host::OpenMode::Read, handle), 0);
    host::DosFile file(handle);
    char text[8] = {};
    unsigned got = 0;
    EXPECT_EQ(host::dos_read(file.handle(), text, sizeof text, got), 0);
    EXPECT_EQ(std::string(text, got), "deep");
}

TEST_F(DosPaths, RelativePathsStartAtTheCurrentDirectoryOfTheirDrive) {
    TempDir second;
    second.write("X/y.txt", "y");
    host::mount_drive(1, second.path());
    ASSERT_EQ(host::dos_change_directory("\\SUB"), 0);
    int handle = -1;
    ASSERT_EQ(host::dos_open("DEEP\\FILE.TXT", host::OpenMode::Read, handle), 0);
    EXPECT_EQ(host::dos_close(handle), 0);
    ASSERT_EQ(host::dos_open("..\\GAMES\\CHESS.BAS", host::OpenMode::Read, handle), 0);
    EXPECT_EQ(host::dos_close(handle), 0);

    // 3Bh with a drive letter changes that drive's directory, not the default drive.
    ASSERT_EQ(host::dos_change_directory("B:\\X"), 0);
    EXPECT_EQ(host::dos_current_drive(), 0);
    std::string path;
    EXPECT_EQ(host::dos_get_current_directory(2, path), 0);
    EXPECT_EQ(path, "X");
    EXPECT_EQ(current(), "SUB");
    ASSERT_EQ(host::dos_open("B:Y.TXT", host::OpenMode::Read, handle), 0);
    EXPECT_EQ(host::dos_close(handle), 0);

    EXPECT_EQ(host::dos_select_drive(1), 0);
    EXPECT_EQ(host::dos_current_drive(), 1);
    EXPECT_EQ(current(), "X");
    EXPECT_EQ(host::dos_select_drive(9), 15);
    EXPECT_EQ(host::dos_current_drive(), 1);
    EXPECT_EQ(host::dos_get_current_directory(10, path), 15);
}

TEST_F(DosPaths, TheProcessWorkingDirectoryPlaysNoPart) {
    const auto before = fs::current_path();
    fs::current_path(outside.path());
    int handle = -1;
    EXPECT_EQ(host::dos_open("SECRET.TXT", host::OpenMode::Read, handle), 2);
    EXPECT_EQ(host::dos_open("TOP.TXT", host::OpenMode::Read, handle), 0);
    fs::current_path(before);
    EXPECT_EQ(host::dos_close(handle), 0);
}

TEST_F(DosPaths, CurrentDirectoryShowsDosNames) {
    fs::create_directories(root.path() / "My Documents" / "café");
    ASSERT_EQ(host::dos_change_directory("\\MYDOCU~1\\caf\x82"), 0);
    EXPECT_EQ(current(), "MYDOCU~1\\CAFE");  // DOS upper-cases e acute to E
}

TEST_F(DosPaths, ADirectoryRemovedBehindTheProgramIsNotFound) {
    ASSERT_EQ(host::dos_change_directory("\\SUB\\DEEP"), 0);
    fs::remove_all(root.path() / "sub");
    int handle = -1;
    EXPECT_EQ(host::dos_open("FILE.TXT", host::OpenMode::Read, handle), 3);
    EXPECT_EQ(host::dos_change_directory("\\"), 0);
}

TEST_F(DosPaths, WrongSideDrivesRaiseCriticalErrors) {
    host::mount_drive(1, root.write("coco.dsk", "image"));
    struct DriveCase {
        const char* drive;
        int critical;
    };
    for (const DriveCase c : {DriveCase{"B:", 12}, DriveCase{"C:", 2}}) {
        const std::string d = c.drive;
        int handle = -1;
        unsigned a = 0, b = 0, s = 0;
        host::DosSearch search;
        host::FindData found;
        const int number = d[0] - 'A' + 1;
        EXPECT_EQ(critical_code([&] { host::dos_change_directory(d + "\\"); }), c.critical) << d;
        EXPECT_EQ(critical_code([&] { host::dos_open(d + "X", host::OpenMode::Read, handle); }), c.critical);
        EXPECT_EQ(critical_code([&] { host::dos_create(d + "\\X", handle); }), c.critical);
        EXPECT_EQ(critical_code([&] { host::dos_delete(d + "X"); }), c.critical);
        EXPECT_EQ(critical_code([&] { host::dos_find_first(d + "\\*.*", 0x3F, search, found); }), c.critical);
        EXPECT_EQ(critical_code([&] { host::dos_get_free_space(number, a, b, s); }), c.critical);
        EXPECT_FALSE(host::dos_host_path(d + "\\X"));
        // The DOS current-directory text needs no disk.
        std::string path = "junk";
        EXPECT_EQ(host::dos_get_current_directory(number, path), 0);
        EXPECT_EQ(path, "");
    }
    // A drive whose directory was taken away is not ready.
    TempDir gone_parent;
    const auto gone = gone_parent.path() / "gone";
    fs::create_directory(gone);
    host::mount_drive(3, gone);
    fs::remove(gone);
    int handle = -1;
    EXPECT_EQ(critical_code([&] { host::dos_open("D:X", host::OpenMode::Read, handle); }), 2);
}

}  // namespace
}  // namespace vk::test
