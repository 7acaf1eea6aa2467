// File handles over host files.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dos/dos.h"
#include "support/dos_drive_fixture.h"
#include "support/dos_rename.h"
#include "support/state_probes.h"
#include "support/tmpfs_mount.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using host::OpenMode;

std::vector<std::string> host_names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DosFiles : public DosDriveTest {
protected:
    host::DosFile create(const std::string& path) {
        int handle = -1;
        EXPECT_EQ(host::dos_create(path, handle), 0) << path;
        return host::DosFile(handle);
    }
    host::DosFile open(const std::string& path, OpenMode mode = OpenMode::Read) {
        int handle = -1;
        EXPECT_EQ(host::dos_open(path, mode, handle), 0) << path;
        return host::DosFile(handle);
    }
    std::string read_all(const host::DosFile& file) {
        std::string content;
        char buffer[1000];
        unsigned got = 0;
        do {
            EXPECT_EQ(host::dos_read(file.handle(), buffer, sizeof buffer, got), 0);
            content.append(buffer, got);
        } while (got > 0);
        return content;
    }
    unsigned write(const host::DosFile& file, const std::string& bytes) {
        unsigned written = 0;
        EXPECT_EQ(host::dos_write(file.handle(), bytes.data(), static_cast<unsigned>(bytes.size()), written), 0);
        return written;
    }
};

TEST_F(DosFiles, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256 * 40; ++i) bytes += static_cast<char>(i % 256);
    {
        host::DosFile file = create("A:\\DATA.BIN");
        EXPECT_EQ(write(file, bytes), bytes.size());
        EXPECT_EQ(file.close(), 0);
    }
    EXPECT_EQ(root.read("DATA.BIN"), bytes);
    host::DosFile file = open("data.bin");
    EXPECT_EQ(read_all(file), bytes);
}

TEST_F(DosFiles, CreateEmptiesTheExistingFileInWhateverCaseTheHostHasIt) {
    root.write("hello.bas", "old content");
    {
        host::DosFile file = create("HELLO.BAS");
        write(file, "new");
    }
    EXPECT_EQ(host_names(root.path()), (std::vector<std::string>{"hello.bas"}));
    EXPECT_EQ(root.read("hello.bas"), "new");
    // A new file takes the name as given.
    create("NEW.TXT");
    create("IRLF1.$$$");
    create("CAF\x90.TXT");  // code page 437 in, UTF-8 on the host
    EXPECT_EQ(host_names(root.path()), (std::vector<std::string>{"CAFÉ.TXT", "IRLF1.$$$", "NEW.TXT", "hello.bas"}));
    // ... and an alias names the long-named file it stands for.
    root.write("my notes.txt", "notes");
    create("MYNOTE~1.TXT");
    EXPECT_EQ(root.read("my notes.txt"), "");
    EXPECT_FALSE(fs::exists(root.path() / "MYNOTE~1.TXT"));
}

TEST_F(DosFiles, CreateAndOpenRefusals) {
    root.write("sub/x.txt");
    chmod(root.write("locked.txt", "keep").c_str(), 0444);
    int handle = -1;
    struct RefusalCase {
        const char* path;
        int create_error;
        int open_error;
    };
    // clang-format off
    const RefusalCase cases[] = {
        {"\\NOPE\\X.TXT", 3, 3}, {"MISSING.TXT", 0, 2}, {"SUB", 5, 5},   {"SUB\\..", 5, 5},
        {"\\", 5, 5},            {"A*.TXT", 5, 2},      {"A.B.C", 5, 2}, {"TOOLONGNAME.TXT", 5, 2},
        {"X\x01.TXT", 5, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(host::dos_open(c.path, OpenMode::Read, handle), c.open_error) << c.path;
        const int created = host::dos_create(c.path, handle);
        EXPECT_EQ(created, c.create_error) << c.path;
        if (created == 0) host::dos_close(handle);
    }
    EXPECT_EQ(host::dos_create(std::string("NUL\0X.TXT", 9), handle), 5);
    // A read-only file opens for reading only, and create does not empty it.
    EXPECT_EQ(host::dos_create("LOCKED.TXT", handle), 5);
    EXPECT_EQ(host::dos_open("LOCKED.TXT", OpenMode::Write, handle), 5);
    EXPECT_EQ(host::dos_open("LOCKED.TXT", OpenMode::ReadWrite, handle), 5);
    host::DosFile file = open("LOCKED.TXT");
    EXPECT_EQ(read_all(file), "keep");
}

// As DOS reads a name, a period with nothing after it is a name without
// extension: "README." is README, to create, open and delete.
TEST_F(DosFiles, ATrailingPeriodNamesTheFileWithoutExtension) {
    {
        host::DosFile file = create("A:\\README.");
        write(file, "text");
    }
    EXPECT_EQ(host_names(root.path()), (std::vector<std::string>{"README"}));
    host::DosFile file = open("readme.");
    EXPECT_EQ(read_all(file), "text");
    file.close();
    int handle = -1;
    EXPECT_EQ(host::dos_open("A.B.", OpenMode::Read, handle), 2);
    EXPECT_EQ(host::dos_delete("README."), 0);
    EXPECT_TRUE(host_names(root.path()).empty());
}

TEST_F(DosFiles, HandlesAreLimitedCheckedAndAccessChecked) {
    root.write("f.txt", "abc");
    std::vector<host::DosFile> files;
    for (int i = 0; i < 15; ++i) files.push_back(open("F.TXT"));
    EXPECT_EQ(host::open_handle_count(), 15);
    int handle = -1;
    EXPECT_EQ(host::dos_open("F.TXT", OpenMode::Read, handle), 4);
    EXPECT_EQ(host::dos_create("G.TXT", handle), 4);
    files.clear();
    EXPECT_EQ(host::open_handle_count(), 0);

    char buffer[4];
    unsigned count = 0;
    for (int bad : {-1, 0, 4, 5, 19, 20}) {
        EXPECT_EQ(host::dos_read(bad, buffer, 1, count), 6) << bad;
        EXPECT_EQ(host::dos_write(bad, buffer, 1, count), 6) << bad;
        EXPECT_EQ(host::dos_close(bad), 6) << bad;
    }
    host::DosFile reader = open("F.TXT");
    EXPECT_EQ(reader.handle(), 5);  // the first handle after the five devices
    EXPECT_EQ(host::dos_write(reader.handle(), "x", 1, count), 5);
    host::DosFile writer = open("F.TXT", OpenMode::Write);
    EXPECT_EQ(host::dos_read(writer.handle(), buffer, 1, count), 5);
    EXPECT_EQ(write(writer, "XY"), 2u);
    EXPECT_EQ(read_all(reader), "XYc");
}

TEST_F(DosFiles, DosFileClosesItselfAndMoves) {
    root.write("f.txt", "abc");
    {
        host::DosFile file = open("F.TXT");
        EXPECT_TRUE(file.is_open());
        host::DosFile other = std::move(file);
        EXPECT_FALSE(file.is_open());
        EXPECT_TRUE(other.is_open());
        file = open("F.TXT");
        EXPECT_EQ(host::open_handle_count(), 2);
        file = std::move(other);  // the handle file held is closed
        EXPECT_EQ(host::open_handle_count(), 1);
        EXPECT_EQ(file.close(), 0);
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(file.close(), 6);
        file = open("F.TXT");
    }
    EXPECT_EQ(host::open_handle_count(), 0);
    // An abandoned operation leaves nothing open.
    try {
        host::DosFile file = open("F.TXT");
        throw CriticalRaised{12};
    } catch (const CriticalRaised&) {
    }
    EXPECT_EQ(host::open_handle_count(), 0);
}

TEST_F(DosFiles, DeleteByNameOrAliasAndReadOnlyRefused) {
    root.write("hello.bas");
    root.write("my notes.txt");
    root.write("sub/x");
    const auto locked = root.write("locked.txt", "keep");
    chmod(locked.c_str(), 0444);
    EXPECT_EQ(host::dos_delete("HELLO.BAS"), 0);
    EXPECT_EQ(host::dos_delete("mynote~1.txt"), 0);
    EXPECT_EQ(host::dos_delete("LOCKED.TXT"), 5);  // even though the directory is writable
    EXPECT_EQ(host::dos_delete("SUB"), 5);
    EXPECT_EQ(host::dos_delete("HELLO.BAS"), 2);
    EXPECT_EQ(host::dos_delete("\\NOPE\\X"), 3);
    EXPECT_EQ(host_names(root.path()), (std::vector<std::string>{"locked.txt", "sub"}));
}

TEST_F(DosFiles, RenameByNameOrAlias) {
    root.write("my notes.txt", "notes");
    root.write("hello.bas", "hello");
    root.write("ABC.TXT", "upper");
    root.write("abc.txt", "lower");  // listed as ABC~1.TXT
    root.write("sub/inner/y");
    EXPECT_EQ(host::dos_rename("MYNOTE~1.TXT", "NOTES.TXT"), 0);
    EXPECT_EQ(root.read("NOTES.TXT"), "notes");
    EXPECT_EQ(host::dos_rename("HELLO.BAS", "NOTES.TXT"), 5);  // the name is taken
    EXPECT_EQ(host::dos_rename("hello.bas", "HELLO.BAS"), 0);  // a change of case only
    EXPECT_EQ(root.read("HELLO.BAS"), "hello");
    // ABC.TXT to "abc.txt": DOS finds ABC.TXT itself, but the host name is another file's.
    EXPECT_EQ(host::dos_rename("ABC.TXT", "abc.txt"), 5);
    EXPECT_EQ(root.read("abc.txt"), "lower");
    EXPECT_EQ(root.read("ABC.TXT"), "upper");
    EXPECT_EQ(host::dos_rename("ABC~1.TXT", "LOWER.TXT"), 0);
    EXPECT_EQ(root.read("LOWER.TXT"), "lower");
    EXPECT_EQ(host::dos_rename("NOPE.TXT", "X.TXT"), 2);
    EXPECT_EQ(host::dos_rename("NOTES.TXT", "\\NOPE\\X.TXT"), 3);
    EXPECT_EQ(host::dos_rename("NOTES.TXT", "TOO.MANY.DOTS"), 5);
    EXPECT_EQ(host::dos_rename("NOTES.TXT", "SUB\\NOTES.TXT"), 0);  // files may move
    EXPECT_EQ(root.read("sub/NOTES.TXT"), "notes");
    EXPECT_EQ(host::dos_rename("SUB", "NEWSUB"), 0);
    EXPECT_EQ(host::dos_rename("NEWSUB", "NEWSUB\\INNER\\MOVED"), 5);  // directories do not
    EXPECT_EQ(host::dos_rename("NEWSUB\\INNER", "\\INNER"), 5);
    EXPECT_TRUE(fs::is_directory(root.path() / "NEWSUB" / "inner"));
    TempDir other;
    host::mount_drive(1, other.path());
    EXPECT_EQ(host::dos_rename("HELLO.BAS", "B:\\HELLO.BAS"), 17);
}

TEST_F(DosFiles, AFullFileSystemIsAShortWrite) {
    TmpfsMount small("64k");
    REQUIRE_TMPFS(small);
    host::mount_drive(1, small.path());
    const std::string block(16384, 'x');
    host::DosFile file = create("B:\\FULL.DAT");
    unsigned total = 0;
    unsigned last = 0;
    for (int i = 0; i < 16 && (last = write(file, block)) == block.size(); ++i) total += last;
    total += last;
    EXPECT_LT(last, block.size()) << "the write never fell short";
    EXPECT_GT(total, 0u);
    EXPECT_EQ(write(file, block), 0u);  // still no error, nothing written
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(fs::file_size(small.path() / "FULL.DAT"), total);

    unsigned sectors = 0, clusters = 0, bytes = 0;
    EXPECT_EQ(host::dos_get_free_space(2, sectors, clusters, bytes), 0);
    EXPECT_EQ(std::uint64_t{sectors} * clusters * bytes, 0u);
}

TEST_F(DosFiles, AReadOnlyFileSystemIsWriteProtected) {
    TmpfsMount disk("64k");
    REQUIRE_TMPFS(disk);
    const auto existing = disk.path() / "OLD.TXT";
    { std::ofstream(existing) << "old"; }
    ASSERT_TRUE(disk.remount_read_only());
    host::mount_drive(1, disk.path());
    int handle = -1;
    EXPECT_EQ(critical_code([&] { host::dos_create("B:\\NEW.TXT", handle); }), 0);
    EXPECT_EQ(critical_code([&] { host::dos_create("B:\\OLD.TXT", handle); }), 0);
    EXPECT_EQ(critical_code([&] { host::dos_open("B:\\OLD.TXT", OpenMode::Write, handle); }), 0);
    EXPECT_EQ(critical_code([&] { host::dos_delete("B:\\OLD.TXT"); }), 0);
    EXPECT_EQ(critical_code([&] { host::dos_rename("B:\\OLD.TXT", "B:\\X.TXT"); }), 0);
    host::DosFile file = open("B:\\OLD.TXT");
    EXPECT_EQ(read_all(file), "old");
    EXPECT_EQ(host::open_handle_count(), 1);
}

TEST_F(DosFiles, FreeSpaceNeverExceedsTwoGigabytes) {
    unsigned sectors = 0, clusters = 0, bytes = 0;
    ASSERT_EQ(host::dos_get_free_space(0, sectors, clusters, bytes), 0);
    const std::uint64_t product = std::uint64_t{sectors} * clusters * bytes;
    EXPECT_LE(product, 2147483647u);
    EXPECT_EQ(static_cast<std::int32_t>(sectors * clusters * bytes) >= 0, true);
    EXPECT_EQ(bytes, 512u);
    EXPECT_LE(clusters, 0xFFFFu);
    EXPECT_EQ(host::dos_get_free_space(10, sectors, clusters, bytes), 15);
    if (fs::space(root.path()).available >= 2147483648u) {
        EXPECT_EQ(product, 65535u * 32768u);
    }
}

TEST_F(DosFiles, FreeSpaceOfASmallDiskIsCountedInSmallClusters) {
    TmpfsMount disk("1m");
    REQUIRE_TMPFS(disk);
    host::mount_drive(1, disk.path());
    unsigned sectors = 0, clusters = 0, bytes = 0;
    ASSERT_EQ(host::dos_get_free_space(2, sectors, clusters, bytes), 0);
    EXPECT_EQ(sectors, 1u);
    EXPECT_EQ(std::uint64_t{sectors} * clusters * bytes, fs::space(disk.path()).available);
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// The fault hook fails a call as the host would: an I/O error is critical
// error 12 before the call does anything (a close still closes), a short
// write lets only the first bytes through without an error.
TEST_F(DosFiles, FaultHookFailsCallsAsTheHostWould) {
    root.write("OLD.TXT", "old");
    std::vector<host::DosFileCall> seen;
    host::DosFileOp failing = host::DosFileOp::Create;
    host::DosFault fault{host::DosFault::IoError, 0};
    host::set_dos_fault_hook([&](const host::DosFileCall& call) {
        seen.push_back(call);
        return call.op == failing ? fault : host::DosFault{};
    });
    host::reset_dos_file_call_count();
    int handle = -1;
    EXPECT_EQ(critical_code([&] { host::dos_create("A:\\NEW.TXT", handle); }), 12);
    EXPECT_FALSE(fs::exists(root.path() / "NEW.TXT"));
    failing = host::DosFileOp::Delete;
    EXPECT_EQ(critical_code([&] { host::dos_delete("A:\\OLD.TXT"); }), 12);
    failing = host::DosFileOp::Rename;
    EXPECT_EQ(critical_code([&] { host::dos_rename("A:\\OLD.TXT", "A:\\NEW.TXT"); }), 12);
    EXPECT_EQ(root.read("OLD.TXT"), "old");

    failing = host::DosFileOp::Write;
    {
        host::DosFile file = create("A:\\NEW.TXT");
        unsigned written = 99;
        EXPECT_EQ(critical_code([&] { host::dos_write(file.handle(), "abc", 3, written); }), 12);
        EXPECT_EQ(written, 0u);
        fault = {host::DosFault::ShortWrite, 2};
        EXPECT_EQ(write(file, "wxyz"), 2u);
        fault = {host::DosFault::ShortWrite, 9};  // more than asked: the whole write
        EXPECT_EQ(write(file, "end"), 3u);
        failing = host::DosFileOp::Close;
        fault = {host::DosFault::IoError, 0};
        EXPECT_EQ(critical_code([&] { file.close(); }), 12);
        EXPECT_EQ(host::open_handle_count(), 0);
    }
    EXPECT_EQ(root.read("NEW.TXT"), "wxend");

    failing = host::DosFileOp::Read;
    {
        host::DosFile file = open("A:\\NEW.TXT");
        char buffer[8];
        unsigned got = 0;
        EXPECT_EQ(critical_code([&] { host::dos_read(file.handle(), buffer, 8, got); }), 12);
        ASSERT_EQ(seen.back().op, host::DosFileOp::Read);
        EXPECT_EQ(seen.back().handle, file.handle());
        EXPECT_EQ(seen.back().count, 8u);
    }
    EXPECT_EQ(seen.front().path, "A:\\NEW.TXT");
    EXPECT_EQ(host::dos_file_call_count(), static_cast<long>(seen.size()));
    EXPECT_EQ(seen.size(), 10u);  // create, delete, rename, create, 3 writes, close, open, read

    host::reset_dos_services();
    host::dos_set_critical_handler(throw_critical);
    EXPECT_EQ(host::dos_file_call_count(), 0);
    EXPECT_EQ(host::dos_delete("A:\\NEW.TXT"), 0);  // the hook is gone
    EXPECT_EQ(seen.size(), 10u);
}

}  // namespace
}  // namespace vk::test
