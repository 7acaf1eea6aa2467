// Replacing a file whole: a temporary file of a unique name, renamed over
// its target in one step under the target's own host name.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    Names host_names() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(root.path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A closed temporary file in A:\ holding bytes; returns its DOS path.
    std::string temporary_holding(const std::string& bytes) {
        std::string path;
        int handle = -1;
        EXPECT_EQ(host::dos_create_temporary("A:\\", path, handle), 0);
        host::DosFile file(handle);
        unsigned written = 0;
        EXPECT_EQ(host::dos_write(handle, bytes.data(), static_cast<unsigned>(bytes.size()), written), 0);
        EXPECT_EQ(file.close(), 0);
        return path;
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
        const std::string temporary = temporary_holding("new");
        EXPECT_EQ(temporary, "A:\\VK000001.$$$");
        EXPECT_EQ(host::dos_replace(temporary, c.dos_name), 0);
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
    const std::string temporary = temporary_holding("new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(host::dos_replace(temporary, c.target), c.status);
        EXPECT_EQ(host_names(), (Names{"LOCKED.TXT", "SUB", "VK000001.$$$"}));
        EXPECT_EQ(read_host("LOCKED.TXT"), "locked");
        EXPECT_EQ(read_host("VK000001.$$$"), "new");
    }
    EXPECT_EQ(host::dos_replace("A:\\GONE.$$$", "A:\\LOCKED.TXT"), 2);
}

TEST_F(DosReplace, ATemporaryNameAnEntryHasInAnyCaseIsPassedOver) {
    write_host("vk000001.$$$", "someone's file");
    std::string path;
    int handle = -1;
    ASSERT_EQ(host::dos_create_temporary("A:\\", path, handle), 0);
    host::DosFile file(handle);
    EXPECT_EQ(path, "A:\\VK000002.$$$");
    EXPECT_EQ(read_host("vk000001.$$$"), "someone's file");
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
        EXPECT_EQ(host_names(), (Names{"KEEP.TXT", "VK000001.$$$", "VK000002.$$$"}));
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
    const std::string temporary = temporary_holding("new");
    std::vector<host::DosFileCall> calls;
    host::set_dos_fault_hook([&](const host::DosFileCall& call) {
        calls.push_back(call);
        return host::DosFault{host::DosFault::IoError, 0};
    });
    EXPECT_EQ(critical_code([&] { host::dos_replace(temporary, "A:\\OLD.TXT"); }), 12);
    host::set_dos_fault_hook(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, host::DosFileOp::Rename);
    EXPECT_EQ(calls[0].path, temporary);
    EXPECT_EQ(read_host("OLD.TXT"), "old");
    EXPECT_EQ(read_host("VK000001.$$$"), "new");
}

}  // namespace
}  // namespace vk::test
