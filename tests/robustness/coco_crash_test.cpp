// The COCO operations of both programs stopped dead: each runs in a child
// process that SIGKILL ends at its K-th image write, for every K (a spread
// of them for format). Whichever program opens the image next finds the
// dead writer's journal and rolls it back, so that the image is exactly its
// state before the operation or after it, `veskarot-disk check` finds it
// sound and imgtool reads it. A reader that meets the journal of a live
// writer leaves it alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/disk/bios_disk.h"
#include "platform/disk/image_journal.h"
#include "support/dir_fixtures.h"
#include "support/disk_cli.h"
#include "support/image_formats.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// OLD.BIN (3000 bytes of CR-ended lines, so that line feeds go in), a
// deleted entry, PNOTES.TXT and ZKEEP.DAT; the rest of the diskette free.
Bytes sample_image() {
    CocoImage disk;
    disk.file("OLD     BIN", 3000, 2);
    std::string lines;
    for (int line = 0; lines.size() < 3000; ++line) lines += "LINE " + std::to_string(line) + "\r";
    std::copy_n(lines.begin(), 3000, disk.bytes.begin());
    disk.file("GONE    DAT", 300, 1).delete_last();
    gat_of(disk.bytes)[disk.next_granule - 1] = 0xFF;  // its granule free again
    disk.file("PNOTES  TXT", 2600, 3, 0xFF);
    disk.file("ZKEEP   DAT", 700, 1);
    return disk.bytes;
}

// One operation, run by the full-screen program (keys) or by veskarot-disk
// (disk_args: the words after IMAGE; "@A/" stands for the MS-DOS
// directory).
struct CrashCase {
    const char* what;
    void (*keys)(Scenario&);
    std::vector<std::string> disk_args;
    bool every_kill_point;  // false: a spread of them
    int kind = 0;           // the image's format, of IMAGE_KINDS
};

const CrashCase CASES[] = {
    {"copy replacing a file", [](Scenario& s) { s.press('c').press('m').enter().enter(); }, {}, true},
    {"copy of a new file", [](Scenario& s) { s.press('c').press('m').press_ext(0x50).enter().enter(); }, {}, true},
    {"erase", [](Scenario& s) { s.press('e').press('c').enter(); }, {}, true},
    {"line feeds inserted", [](Scenario& s) { s.press('i').press('c').enter(); }, {}, true},
    {"format", [](Scenario& s) { s.press('f').enter(); }, {}, false},
    {"veskarot-disk put replacing a file", nullptr, {"put", "@A/OLD.BIN"}, true},
    {"veskarot-disk put of a new file", nullptr, {"put", "@A/ZNEW.BIN"}, true},
    {"veskarot-disk erase of every file", nullptr, {"erase", "*.*"}, true},
    {"veskarot-disk format to 40 tracks", nullptr, {"format", "--tracks", "40"}, false},
    {"veskarot-disk put replacing a file on a DMK image", nullptr, {"put", "@A/OLD.BIN"}, false, 2},
    {"veskarot-disk put replacing a file on an HFE image", nullptr, {"put", "@A/OLD.BIN"}, false, 3},
};

// The drives of one run: the image and the MS-DOS directory with the files
// a copy takes (OLD.BIN replaces the COCO file, ZNEW.BIN is new).
struct CrashDrives {
    const ImageKindCase& kind;
    TempDir dir;
    fs::path image = dir.path() / (std::string("coco") + kind.extension);
    fs::path msdos = dir.path() / "msdos";
    Bytes before = image_as(kind.kind, sample_image());
    explicit CrashDrives(int kind_index) : kind(IMAGE_KINDS[kind_index]) {
        write_file(image, before);
        fs::create_directory(msdos);
        write_file(msdos / "OLD.BIN", test_pattern(5000, 3));
        write_file(msdos / "ZNEW.BIN", test_pattern(4000, 4));
    }
};

std::vector<std::string> disk_command(const CrashCase& c, const CrashDrives& drives) {
    std::vector<std::string> args{c.disk_args[0], drives.image.string()};
    for (std::size_t i = 1; i < c.disk_args.size(); ++i) {
        std::string word = c.disk_args[i];
        if (word.rfind("@A/", 0) == 0) word = (drives.msdos / word.substr(3)).string();
        args.push_back(word);
    }
    return args;
}

// Runs the case in a child that is killed at its kill_at-th image write (0:
// never). Returns the image writes of a run that was not killed, -1 for one
// that was.
long run_in_child(const CrashCase& c, const CrashDrives& drives, long kill_at) {
    Scenario s;  // made here, so that its directories outlive the child
    s.mount('A', drives.msdos);
    s.mount('B', drives.image);
    const fs::path count_file = drives.dir.path() / "writes";
    const pid_t pid = ::fork();
    if (pid == 0) {
        long writes = 0;
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write || call.op == host::DiskOp::Format) {
                if (++writes == kill_at) ::raise(SIGKILL);
            }
            return 0;
        });
        if (c.keys != nullptr) {
            c.keys(s);
            s.run_until_idle();
        } else {
            run_disk(disk_command(c, drives));
        }
        write_file(count_file, Bytes(static_cast<std::size_t>(writes), 0));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    return static_cast<long>(read_file(count_file).size());
}

// The next open of the image, by the full-screen program (its start-up) or
// by veskarot-disk (dir); returns what the user was told: the message line
// at the primary menu, or veskarot-disk's error stream.
std::string open_again(bool full_screen, const CrashDrives& drives) {
    if (!full_screen) return run_disk_binary({"dir", drives.image.string()}).err;
    Scenario s;
    s.mount('A', drives.msdos);
    s.mount('B', drives.image);
    s.run_until_idle();
    return s.message();
}

std::vector<long> kill_points(const CrashCase& c, long writes) {
    std::vector<long> points;
    if (c.every_kill_point) {
        for (long k = 1; k <= writes; ++k) points.push_back(k);
        return points;
    }
    for (long k : {1L, 2L, 3L, writes / 2, writes - 1, writes}) {
        if (k >= 1 && k <= writes && (points.empty() || k > points.back())) points.push_back(k);
    }
    return points;
}

TEST(CocoCrash, EveryKillPointLeavesTheImageBeforeOrAfterOnceOpenedAgain) {
    REQUIRE_IMGTOOL();
    for (const CrashCase& c : CASES) {
        SCOPED_TRACE(c.what);
        Bytes after;
        long writes = 0;
        {
            const CrashDrives drives(c.kind);
            writes = run_in_child(c, drives, 0);
            after = read_file(drives.image);
            ASSERT_GT(writes, 0);
            ASSERT_NE(after, drives.before) << "the operation changed nothing";
        }
        for (const long k : kill_points(c, writes)) {
            SCOPED_TRACE("killed at image write " + std::to_string(k) + " of " + std::to_string(writes));
            const CrashDrives drives(c.kind);
            ASSERT_EQ(run_in_child(c, drives, k), -1);
            // The first write is killed before anything reaches the disk.
            EXPECT_EQ(fs::exists(host::journal_path(drives.image, -1)), k > 1);
            const bool full_screen = k % 2 == 0;
            const std::string told = open_again(full_screen, drives);
            if (k > 1) {
                EXPECT_NE(told.find("Interrupted COCO disk write undone"), std::string::npos) << told;
            }
            EXPECT_FALSE(fs::exists(host::journal_path(drives.image, -1)));
            const Bytes now = read_file(drives.image);
            EXPECT_TRUE(now == drives.before || now == after) << "the image is neither before nor after";
            const DiskRun check = run_disk_binary({"check", drives.image.string()});
            EXPECT_EQ(check.status, 0) << check.out << check.err;
            if (drives.kind.imgtool != nullptr) {
                long bytes_free = -1;
                imgtool_dir(drives.image, bytes_free, drives.kind.imgtool);
                EXPECT_GE(bytes_free, 0) << "imgtool does not read the image";
            }
        }
    }
}

// A writer paused part way: a reader (veskarot-disk dir) meanwhile finds
// its journal but leaves it alone, since the writer holds the lock; the
// writer then finishes as if nothing had happened.
TEST(CocoCrash, AReaderLeavesTheJournalOfALiveWriterAlone) {
    const CrashDrives drives(0);
    int paused[2], resume[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(resume), 0);
    const CrashCase put{"put", nullptr, {"put", "@A/OLD.BIN"}, true};
    const pid_t pid = ::fork();
    if (pid == 0) {
        int writes = 0;
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write && ++writes == 6) {
                char byte = 0;
                (void)!::write(paused[1], "p", 1);
                (void)!::read(resume[0], &byte, 1);
            }
            return 0;
        });
        ::_exit(run_disk(disk_command(put, drives)).status);
    }
    char byte = 0;
    ASSERT_EQ(::read(paused[0], &byte, 1), 1);
    const Bytes part_way = read_file(drives.image);
    ASSERT_TRUE(fs::exists(host::journal_path(drives.image, -1)));
    ASSERT_NE(part_way, drives.before);

    const DiskRun reader = run_disk_binary({"dir", drives.image.string()});
    EXPECT_EQ(reader.err.find("undone"), std::string::npos) << reader.err;
    EXPECT_TRUE(fs::exists(host::journal_path(drives.image, -1)));
    EXPECT_EQ(read_file(drives.image), part_way);

    ASSERT_EQ(::write(resume[1], "r", 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(host::journal_path(drives.image, -1)));
    const fs::path got = drives.dir.path() / "got.bin";
    EXPECT_EQ(run_disk_binary({"get", drives.image.string(), "OLD.BIN", got.string()}).status, 0);
    EXPECT_EQ(read_file(got), test_pattern(5000, 3));
    for (int fd : {paused[0], paused[1], resume[0], resume[1]}) ::close(fd);
}

}  // namespace
}  // namespace vk::test
