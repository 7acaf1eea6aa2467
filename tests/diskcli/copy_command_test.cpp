// veskarot-disk copy: COCO files from one disk to another, of any formats,
// with their type and ASCII flag, each file whole or not at all.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk/bios_disk.h"
#include "support/coco_disk.h"
#include "support/disk_cli.h"
#include "support/image_formats.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

struct HostFile {
    const char* name;
    std::vector<std::string> put_options;
    Bytes bytes;
    const char* type;   // as imgtool shows it
    const char* ascii;  // "A" or "B"
};

std::vector<HostFile> source_files() {
    const std::string text = "10 PRINT \"HELLO\"\r20 GOTO 10\r";
    return {
        {"HELLO.TXT", {}, Bytes(text.begin(), text.end()), "3", "A"},
        {"PROG.BIN", {}, test_pattern(7000, 3), "2", "B"},
        {"SCORES.DAT", {"-t", "data", "-a"}, test_pattern(2304, 4), "1", "A"},
        {"GAME.BAS", {"-t", "basic", "-b"}, test_pattern(2305, 5), "0", "B"},
    };
}

class CopyCommand : public ::testing::Test {
protected:
    fs::path image(const ImageKindCase& kind, const std::string& stem) const {
        return dir.path() / (stem + kind.extension);
    }
    void format(const fs::path& path) const {
        const DiskRun run = run_disk({"format", path.string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    void put(const fs::path& path, const std::string& name, const Bytes& bytes,
             const std::vector<std::string>& options = {}) const {
        write_file(dir.path() / name, bytes);
        std::vector<std::string> args = {"put", path.string(), (dir.path() / name).string()};
        args.insert(args.end(), options.begin(), options.end());
        const DiskRun run = run_disk(args);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // The file as veskarot-disk gets it.
    Bytes get(const fs::path& path, const std::string& name) const {
        const fs::path out = dir.path() / ("got-" + name);
        const DiskRun run = run_disk({"get", path.string(), name, out.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return read_file(out);
    }
    // FIRST.BIN and SECOND.BIN of size bytes on a fresh src, an older
    // SECOND.BIN of old_size on a fresh dest.
    void first_and_second(const fs::path& src, const fs::path& dest, long size, long old_size) const {
        format(src);
        format(dest);
        put(src, "FIRST.BIN", test_pattern(size, 1));
        put(src, "SECOND.BIN", test_pattern(size, 2));
        put(dest, "SECOND.BIN", test_pattern(old_size, 3));
    }
    TempDir dir;
};

TEST_F(CopyCommand, CopiesBetweenFormatsByteForByteWithTypeAndFlag) {
    REQUIRE_IMGTOOL();
    struct Pair {
        int from;
        int to;
    };
    const Pair pairs[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};  // JVC, VDK, DMK, HFE in a ring
    for (const Pair& pair : pairs) {
        const ImageKindCase& from = IMAGE_KINDS[pair.from];
        const ImageKindCase& to = IMAGE_KINDS[pair.to];
        SCOPED_TRACE(std::string(from.name) + " to " + to.name);
        const fs::path src = image(from, "src" + std::to_string(pair.from));
        const fs::path dest = image(to, "dest" + std::to_string(pair.to));
        format(src);
        format(dest);
        for (const HostFile& file : source_files()) put(src, file.name, file.bytes, file.put_options);
        // An older file of the name on DEST is replaced.
        put(dest, "PROG.BIN", test_pattern(300, 9));
        const Bytes src_before = read_file(src);

        const DiskRun run = run_disk({"copy", src.string(), "*.*", dest.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines_of(run.out).back(),
                  "4 file(s) selected by wildcard, 4 file(s) copied (????????.??"
                  "?)");
        EXPECT_EQ(read_file(src), src_before);

        if (to.imgtool == nullptr) {
            // imgtool has no HFE module: the copy reads back as SRC's own files do.
            for (const HostFile& file : source_files()) EXPECT_EQ(get(dest, file.name), file.bytes) << file.name;
            // The same lines, in the order of each disk's directory slots.
            std::vector<std::string> src_dir = lines_of(run_disk({"dir", src.string()}).out);
            std::vector<std::string> dest_dir = lines_of(run_disk({"dir", dest.string()}).out);
            std::sort(src_dir.begin(), src_dir.end());
            std::sort(dest_dir.begin(), dest_dir.end());
            EXPECT_EQ(dest_dir, src_dir);
            continue;
        }
        long bytes_free = 0;
        const std::vector<ImgtoolEntry> entries = imgtool_dir(dest, bytes_free, to.imgtool);
        ASSERT_EQ(entries.size(), source_files().size());
        for (const HostFile& file : source_files()) {
            SCOPED_TRACE(file.name);
            const fs::path out = dir.path() / "imgtool.out";
            fs::remove(out);
            const ImgtoolResult got = run_imgtool({"get", to.imgtool, dest.string(), file.name, out.string()});
            ASSERT_EQ(got.status, 0) << got.output;
            EXPECT_EQ(read_file(out), file.bytes);
            bool listed = false;
            for (const ImgtoolEntry& entry : entries) {
                if (entry.name != file.name) continue;
                listed = true;
                EXPECT_EQ(entry.type, file.type);
                EXPECT_EQ(entry.ascii, file.ascii);
            }
            EXPECT_TRUE(listed);
        }
    }
}

TEST_F(CopyCommand, TheSameDiskIsRefusedAndLeftAsItWas) {
    const fs::path src = dir.path() / "one.dsk";
    format(src);
    put(src, "PROG.BIN", test_pattern(3000));
    fs::create_directory(dir.path() / "sub");
    const Bytes before = read_file(src);
    for (const fs::path& dest : {src, dir.path() / "sub" / ".." / "one.dsk"}) {
        SCOPED_TRACE(dest.string());
        const DiskRun run = run_disk({"copy", src.string(), "*.*", dest.string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(lines_of(run.err).front(), "veskarot-disk: copy: SRC-IMAGE and DEST-IMAGE are the same disk");
        EXPECT_EQ(read_file(src), before);
    }
}

// Two drives of one HDB-DOS image are two disks; its plain path is drive 0.
TEST_F(CopyCommand, CopiesBetweenDrivesOfOneHdbImage) {
    const fs::path hdb = dir.path() / "hdb.vhd";
    write_file(hdb, Bytes(3 * 161280, 0xFF));
    const std::string drive0 = hdb.string() + ":0";
    const std::string drive2 = hdb.string() + ":2";
    put(drive0, "PROG.BIN", test_pattern(3000, 1));
    const DiskRun run = run_disk({"copy", drive0, "PROG.BIN", drive2});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(get(drive2, "PROG.BIN"), test_pattern(3000, 1));
    // Drive 1 between them is untouched.
    const Bytes image = read_file(hdb);
    EXPECT_EQ(Bytes(image.begin() + 161280, image.begin() + 2 * 161280), Bytes(161280, 0xFF));
    const DiskRun same = run_disk({"copy", hdb.string(), "*.*", drive0});
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(read_file(hdb), image);
}

TEST_F(CopyCommand, AFileThatDoesNotFitIsLeftOutAndTheOthersAreCopied) {
    const fs::path src = dir.path() / "src.dsk";
    const fs::path dest = dir.path() / "dest.vdk";
    format(src);
    format(dest);
    put(src, "BIG.BIN", test_pattern(4 * 2304, 1));
    put(src, "SMALL.BIN", test_pattern(100, 2));
    put(dest, "FILLER.BIN", test_pattern(65 * 2304, 3));  // 3 granules left

    const DiskRun run = run_disk({"copy", src.string(), "*.BIN", dest.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "veskarot-disk: " + dest.string() + ": BIG.BIN: no room for 9,216 bytes: 3 granules free\n");
    EXPECT_EQ(get(dest, "SMALL.BIN"), test_pattern(100, 2));
    const DiskRun missing = run_disk({"get", dest.string(), "BIG.BIN", (dir.path() / "big").string()});
    EXPECT_EQ(missing.status, 1);
}

TEST_F(CopyCommand, NoClobberRefusesTheCopyWhenANameIsOnDestAlready) {
    const fs::path src = dir.path() / "src.dsk";
    const fs::path dest = dir.path() / "dest.dsk";
    first_and_second(src, dest, 100, 50);
    const Bytes before = read_file(dest);
    const DiskRun refused = run_disk({"copy", src.string(), "*.BIN", dest.string(), "--no-clobber"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "veskarot-disk: " + dest.string() + ": SECOND.BIN: exists (--no-clobber)\n");
    EXPECT_EQ(read_file(dest), before);
    const DiskRun copied = run_disk({"copy", src.string(), "FIRST.BIN", dest.string(), "--no-clobber"});
    EXPECT_EQ(copied.status, 0) << copied.err;
    EXPECT_EQ(copied.out, "COCO file FIRST.BIN copied to " + dest.string() + ", 100 bytes\n");
    EXPECT_EQ(get(dest, "FIRST.BIN"), test_pattern(100, 1));
}

// Another program writing an image (holding its lock) keeps a copy from
// writing it, never from reading it.
TEST_F(CopyCommand, OnlyDestTakesTheWriteLock) {
    const fs::path first = dir.path() / "first.dsk";
    const fs::path second = dir.path() / "second.vdk";
    first_and_second(first, second, 100, 50);
    const int fd = ::open(first.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const DiskRun reading = run_disk_binary({"copy", first.string(), "FIRST.BIN", second.string(), "--no-wait"});
    EXPECT_EQ(reading.status, 0) << reading.err;
    const DiskRun writing = run_disk_binary({"copy", second.string(), "*.*", first.string(), "--no-wait"});
    EXPECT_EQ(writing.status, 1);
    EXPECT_EQ(writing.err, "veskarot-disk: " + first.string() + ": in use: another program is writing it\n");
    ::close(fd);
    EXPECT_EQ(get(second, "FIRST.BIN"), test_pattern(100, 1));
}

TEST_F(CopyCommand, AFailedWriteLeavesDestAsItWasAndSrcUntouched) {
    const fs::path src = dir.path() / "src.dmk";
    const fs::path dest = dir.path() / "dest.dsk";
    first_and_second(src, dest, 5000, 700);
    const Bytes src_before = read_file(src);
    const Bytes dest_before = read_file(dest);
    // The second file's data fails part way on DEST's drive (drive C:).
    int writes = 0;
    host::set_disk_fault_hook([&](const host::DiskCall& call) {
        if (call.op != host::DiskOp::Write || call.drive != 2) return 0;
        return ++writes > 20 ? 0x04 : 0;
    });
    const DiskRun run = run_disk({"copy", src.string(), "*.*", dest.string()});
    host::set_disk_fault_hook(nullptr);
    EXPECT_EQ(run.status, 1);
    EXPECT_GT(writes, 20);
    EXPECT_EQ(read_file(dest), dest_before);
    EXPECT_EQ(read_file(src), src_before);
}

}  // namespace
}  // namespace vk::test
