// Replacing a file whole: a temporary file of a unique name, renamed over
// its target in one step under the target's own host name.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/dos_replace.h"
#include "platform/dos/dos.h"
#include "support/dos_drive_fixture.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class DosReplace : public DosDriveTest {
protected:
    fs::path host(const std::string& name) const { return root.path() / name; }
    void write_host(const std::string& name, const std::string& bytes) const {
        std::ofstream(host(name), std::ios::binary) << bytes;
    }
    std::string read_host(const std::string& name) const {
        std::ifstream in(host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The host names of A:'s root; temporary files as "TEMPORARY".
    Names host_names() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(root.path())) {
            const std::string name = entry.path().filename().string();
            names.push_back(host::is_host_temporary_name(name) ? "TEMPORARY" : name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string temporary_bytes() const {
        for (const auto& entry : fs::directory_iterator(root.path())) {
            const std::string name = entry.path().filename().string();
            if (host::is_host_temporary_name(name)) return read_host(name);
        }
        return "(none)";
    }
    // The temporary file in A:\ holding bytes, closed.
    static void fill(host::DosTemporaryFile& file, const std::string& bytes) {
        ASSERT_EQ(file.create("A:\\"), 0);
        unsigned written = 0;
        EXPECT_EQ(host::dos_write(file.handle(), bytes.data(), static_cast<unsigned>(bytes.size()), written), 0);
        EXPECT_EQ(file.close(), 0);
    }
};

TEST_F(DosReplace, TheTargetKeepsItsHostNameAndPermissions) {
    struct Case {
        const char* host_name;  // of the target before; "" for none
        const char* dos_name;   // the name the replace is given
        const char* after;      // the host name that holds the new bytes
    };
    const Case cases[] = {
        {"my notes.txt", "A:\\MYNOTE~1.TXT", "my notes.txt"},
        {"lower.txt", "A:\\LOWER.TXT", "lower.txt"},
        {"Mixed.Bas", "a:\\mixed.bas", "Mixed.Bas"},
        {"", "A:\\NEW.TXT", "NEW.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos_name);
        fs::remove_all(root.path());
        fs::create_directory(root.path());
        const bool existed = *c.host_name != '\0';
        if (existed) {
            write_host(c.host_name, "the old bytes, longer than the new");
            ::chmod(host(c.host_name).c_str(), 0640);
        }
        host::DosTemporaryFile temporary;
        fill(temporary, "new");
        EXPECT_EQ(temporary.replace(c.dos_name), 0);
        EXPECT_EQ(host_names(), Names{c.after});
        EXPECT_EQ(read_host(c.after), "new");
        if (existed) {
            EXPECT_EQ(fs::status(host(c.after)).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
}

// Each refusal changes nothing: the target and the temporary file stay.
TEST_F(DosReplace, RefusalsLeaveBothFilesAsTheyWere) {
    struct Case {
        const char* what;
        const char* target;
        int status;
    };
    write_host("LOCKED.TXT", "locked");
    ::chmod(host("LOCKED.TXT").c_str(), 0444);
    fs::create_directory(host("SUB"));
    const Case cases[] = {
        {"a read-only file", "A:\\LOCKED.TXT", 5},
        {"a directory", "A:\\SUB", 5},
        {"a new name that is no 8.3 name", "A:\\LONGNAME12.TXT", 5},
        {"another drive", "B:\\NEW.TXT", 17},
        {"no such directory", "A:\\NONE\\NEW.TXT", 3},
    };
    host::DosTemporaryFile temporary;
    fill(temporary, "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(temporary.replace(c.target), c.status);
        EXPECT_EQ(host_names(), (Names{"LOCKED.TXT", "SUB", "TEMPORARY"}));
        EXPECT_EQ(read_host("LOCKED.TXT"), "locked");
        EXPECT_EQ(temporary_bytes(), "new");
    }
    EXPECT_EQ(host::dos_replace("A:\\GONE.$$$", "A:\\LOCKED.TXT"), 2);
}

// A file the line-feed conversion made under a DOS name replaces its source
// through the same service.
TEST_F(DosReplace, ADosFileReplacesItsTargetByDosPath) {
    write_host("OLD.TXT", "old");
    write_host("IRLF1.$$$", "converted");
    ::chmod(host("OLD.TXT").c_str(), 0604);
    EXPECT_EQ(host::dos_replace("A:\\IRLF1.$$$", "A:\\OLD.TXT"), 0);
    EXPECT_EQ(host_names(), Names{"OLD.TXT"});
    EXPECT_EQ(read_host("OLD.TXT"), "converted");
    EXPECT_EQ(fs::status(host("OLD.TXT")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// The temporary file carries the process id in a name no user picks and no
// DOS listing shows.
TEST_F(DosReplace, TheTemporaryFileIsHiddenAndNamedForItsProcess) {
    host::DosTemporaryFile temporary;
    fill(temporary, "new");
    const std::string name = host::HostTemporary::next_name();
    EXPECT_EQ(name.rfind(".veskarot-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
    host::DosSearch search;
    host::FindData found;
    EXPECT_EQ(host::dos_find_first("A:\\*.*", host::ATTR_HIDDEN | host::ATTR_SYSTEM, search, found), 18);
}

// Left behind by a program that ended: removed by the next create in that
// directory. One whose process lives, or whose lock is held, stays.
TEST_F(DosReplace, ADeadTemporaryGoesAtTheNextCreateALiveOneStays) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = ".veskarot-" + std::to_string(child) + "-1.tmp";
    const std::string living = ".veskarot-" + std::to_string(::getppid()) + "-1.tmp";
    const std::string locked = ".veskarot-" + std::to_string(child) + "-2.tmp";
    const std::string users = "veskarot-" + std::to_string(child) + "-3.tmp";
    for (const auto& name : {dead, living, locked, users}) write_host(name, "x");
    const int lock = ::open(host(locked).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    {
        host::DosTemporaryFile temporary;
        ASSERT_EQ(temporary.create("A:\\"), 0);
    }
    ::close(lock);
    EXPECT_FALSE(fs::exists(host(dead)));
    EXPECT_TRUE(fs::exists(host(living)));
    EXPECT_TRUE(fs::exists(host(locked)));
    EXPECT_TRUE(fs::exists(host(users)));
}

// An MS-DOS erase writes the directory as well: a dead temporary there goes
// with it, a live one stays.
TEST_F(DosReplace, ADeadTemporaryGoesAtAnEraseInItsDirectory) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = ".veskarot-" + std::to_string(child) + "-1.tmp";
    const std::string living = ".veskarot-" + std::to_string(::getpid()) + "-1.tmp";
    for (const auto& name : {dead, living}) write_host(name, "x");
    write_host("old.txt", "x");
    EXPECT_EQ(host::dos_delete("A:\\OLD.TXT"), 0);
    EXPECT_FALSE(fs::exists(host("old.txt")));
    EXPECT_FALSE(fs::exists(host(dead)));
    EXPECT_TRUE(fs::exists(host(living)));
}

TEST_F(DosReplace, ATemporaryFileThatReplacedNothingRemovesItself) {
    write_host("KEEP.TXT", "kept");
    {
        host::DosTemporaryFile open_one;
        ASSERT_EQ(open_one.create("A:\\"), 0);
        unsigned written = 0;
        EXPECT_EQ(host::dos_write(open_one.handle(), "half", 4, written), 0);
        host::DosTemporaryFile closed_one;
        ASSERT_EQ(closed_one.create(""), 0);  // the current directory of A:
        EXPECT_EQ(closed_one.close(), 0);
        EXPECT_EQ(host_names(), (Names{"KEEP.TXT", "TEMPORARY", "TEMPORARY"}));
    }
    EXPECT_EQ(host_names(), Names{"KEEP.TXT"});
    {
        host::DosTemporaryFile replacing;
        ASSERT_EQ(replacing.create("A:\\"), 0);
        unsigned written = 0;
        EXPECT_EQ(host::dos_write(replacing.handle(), "new", 3, written), 0);
        EXPECT_EQ(replacing.close(), 0);
        EXPECT_EQ(replacing.replace("A:\\KEEP.TXT"), 0);
    }
    EXPECT_EQ(host_names(), Names{"KEEP.TXT"});
    EXPECT_EQ(read_host("KEEP.TXT"), "new");
}

// The fault hook sees the replace as a rename of the temporary file, and an
// I/O error there changes nothing.
TEST_F(DosReplace, TheFaultHookCanFailIt) {
    write_host("OLD.TXT", "old");
    host::DosTemporaryFile temporary;
    fill(temporary, "new");
    std::vector<host::DosFileCall> calls;
    host::set_dos_fault_hook([&](const host::DosFileCall& call) {
        calls.push_back(call);
        return host::DosFault{host::DosFault::IoError, 0};
    });
    EXPECT_EQ(critical_code([&] { temporary.replace("A:\\OLD.TXT"); }), 12);
    host::set_dos_fault_hook(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, host::DosFileOp::Rename);
    EXPECT_TRUE(host::is_host_temporary_name(calls[0].path.substr(3))) << calls[0].path;
    EXPECT_EQ(read_host("OLD.TXT"), "old");
    EXPECT_EQ(temporary_bytes(), "new");
}

}  // namespace
}  // namespace vk::test
