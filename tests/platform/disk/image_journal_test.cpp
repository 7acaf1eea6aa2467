// The rollback journal on its own: what it puts back of journals cut short
// at each stage of their writing, and what the programs do when a journal
// cannot be made or cannot be rolled back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/image_journal.h"
#include "platform/disk/image_lock.h"
#include "support/coco_disk.h"
#include "support/disk_cli.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long long BLOCK = host::ImageJournal::BLOCK_BYTES;

// An image of three blocks and a half, the journal of an operation that
// wrote into block 0 and block 2 and grew the file, stopped before its
// commit (the journal is left as a dead writer leaves it).
struct DeadWriter {
    TempDir dir;
    fs::path image = dir.path() / "disk.dsk";
    fs::path journal = host::journal_path(image, -1);
    Bytes before = test_pattern(3 * BLOCK + BLOCK / 2, 9);

    DeadWriter() {
        write_file(image, before);
        const int fd = ::open(image.c_str(), O_RDWR);
        host::ImageJournal writer;
        writer.start(image);
        const Bytes fresh(300, 0xAB);
        for (long long offset : {100LL, 2 * BLOCK + 5}) {
            EXPECT_EQ(writer.before_write(fd, offset, 300), host::DISK_OK);
            EXPECT_EQ(::pwrite(fd, fresh.data(), fresh.size(), offset), 300);
        }
        EXPECT_EQ(writer.before_resize(fd, 5 * BLOCK), host::DISK_OK);
        EXPECT_EQ(::ftruncate(fd, 5 * BLOCK), 0);
        ::close(fd);
    }
    Bytes journal_bytes() const { return read_file(journal); }
};

TEST(ImageJournal, NamesFollowTheImageAndTheDrive) {
    EXPECT_EQ(host::journal_path("/x/games.dsk", -1), fs::path("/x/games.dsk-vkjournal"));
    EXPECT_EQ(host::journal_path("hd.vhd", 3), fs::path("hd.vhd-vkjournal-3"));
    EXPECT_EQ(host::journal_path("hd.vhd", host::ImageWindow{3, 3 * host::HDB_DRIVE_BYTES, host::HDB_DRIVE_BYTES}),
              fs::path("hd.vhd-vkjournal-3"));
    EXPECT_EQ(host::journal_path("hd.vhd", host::ImageWindow{0, 0x5A000LL * 256, host::HDB_DRIVE_BYTES}),
              fs::path("hd.vhd-vkjournal-0+368640"));
    EXPECT_EQ(host::journal_path("hd.vhd", host::ImageWindow{}), fs::path("hd.vhd-vkjournal"));
}

// A journal cut at each of these lengths: the blocks of whole records come
// back, the rest is what the writer had not touched yet.
TEST(ImageJournal, RollingBackPutsBackWhatEveryWholeRecordSaved) {
    const DeadWriter whole;
    const std::size_t full = whole.journal_bytes().size();
    const std::size_t one_record = 24 + 16 + BLOCK;
    ASSERT_EQ(full, one_record + 16 + BLOCK);
    struct Case {
        const char* what;
        std::size_t length;
        bool undone;
        bool block_zero_back, block_two_back;
    };
    const Case cases[] = {
        {"header cut short", 10, false, false, false},
        {"header alone", 24, true, false, false},
        {"second record cut short", one_record + 100, true, true, false},
        {"whole", full, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeadWriter dead;
        fs::resize_file(dead.journal, c.length);
        bool undone = false;
        ASSERT_EQ(host::roll_back_journal(dead.journal, dead.image, undone), host::DISK_OK);
        EXPECT_EQ(undone, c.undone);
        EXPECT_FALSE(fs::exists(dead.journal));
        const Bytes now = read_file(dead.image);
        // A journal without its header had saved nothing, so the image had
        // not been touched: here it was, behind its back, and stays so.
        ASSERT_EQ(now.size(), static_cast<std::size_t>(c.undone ? dead.before.size() : 5 * BLOCK));
        const auto block_back = [&](long long block) {
            return std::equal(now.begin() + block * BLOCK, now.begin() + (block + 1) * BLOCK,
                              dead.before.begin() + block * BLOCK);
        };
        EXPECT_EQ(block_back(0), c.block_zero_back);
        EXPECT_EQ(block_back(2), c.block_two_back);
        EXPECT_TRUE(block_back(1));
    }
}

TEST(ImageJournal, ARecordThatFailsItsChecksumEndsTheJournal) {
    DeadWriter dead;
    Bytes journal = dead.journal_bytes();
    journal.back() ^= 0x01;  // the last byte of the second record's data
    write_file(dead.journal, journal);
    bool undone = false;
    ASSERT_EQ(host::roll_back_journal(dead.journal, dead.image, undone), host::DISK_OK);
    const Bytes now = read_file(dead.image);
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + BLOCK, dead.before.begin()));
    EXPECT_NE(now, dead.before);
}

TEST(ImageJournal, AnImageTheOperationMadeIsRemovedAgain) {
    TempDir dir;
    const fs::path image = dir.path() / "new.dsk";
    host::ImageJournal writer;
    writer.start(image);
    ASSERT_EQ(writer.before_create(), host::DISK_OK);
    write_file(image, Bytes(1000, 0xE5));
    ASSERT_EQ(writer.roll_back(), host::DISK_OK);
    EXPECT_FALSE(fs::exists(image));
    EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
}

TEST(ImageJournal, ACommitDeletesTheJournalAndKeepsTheImage) {
    TempDir dir;
    const fs::path image = dir.path() / "disk.dsk";
    write_file(image, Bytes(2 * BLOCK, 0x11));
    const int fd = ::open(image.c_str(), O_RDWR);
    struct stat before {};
    ::fstat(fd, &before);
    host::ImageJournal writer;
    writer.start(image);
    ASSERT_EQ(writer.before_write(fd, 0, 256), host::DISK_OK);
    EXPECT_TRUE(fs::exists(host::journal_path(image, -1)));
    ASSERT_EQ(::pwrite(fd, Bytes(256, 0x22).data(), 256, 0), 256);
    ASSERT_EQ(writer.commit(fd), host::DISK_OK);
    ::close(fd);
    EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
    EXPECT_EQ(read_file(image)[0], 0x22);
    struct stat after {};
    ::stat(image.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the image was replaced, not written in place";
}

// A symbolic link at the journal's name (left there, or planted in a shared
// directory) is never written through: the journal is not made, the write
// is refused, and neither the link nor what it names is touched.
TEST(ImageJournal, ALinkAtTheJournalNameIsNeverFollowed) {
    for (const bool target_exists : {false, true}) {
        SCOPED_TRACE(target_exists ? "a link to a file" : "a dangling link");
        TempDir dir;
        const fs::path image = dir.path() / "disk.dsk";
        const fs::path victim = dir.path() / "victim";
        write_file(image, Bytes(2 * BLOCK, 0x11));
        if (target_exists) write_file(victim, Bytes(10, 0x33));
        fs::create_symlink(victim, host::journal_path(image, -1));
        const int fd = ::open(image.c_str(), O_RDWR);
        host::ImageJournal writer;
        writer.start(image);
        EXPECT_EQ(writer.before_write(fd, 0, 256), host::DISK_NO_JOURNAL);
        ::close(fd);
        EXPECT_TRUE(fs::is_symlink(host::journal_path(image, -1)));
        EXPECT_EQ(fs::exists(victim), target_exists);
        if (target_exists) {
            EXPECT_EQ(read_file(victim), Bytes(10, 0x33));
        }
        EXPECT_EQ(read_file(image), Bytes(2 * BLOCK, 0x11));
    }
}

// An image removed since its writer died has nothing to put back: the
// journal goes, so that the name can be used again (format makes it anew).
TEST(ImageJournal, AJournalWhoseImageIsGoneIsDeleted) {
    DeadWriter dead;
    fs::remove(dead.image);
    bool undone = true;
    EXPECT_EQ(host::roll_back_journal(dead.journal, dead.image, undone), host::DISK_OK);
    EXPECT_FALSE(undone);
    EXPECT_FALSE(fs::exists(dead.journal));
    EXPECT_FALSE(fs::exists(dead.image));
    const DiskRun format = run_disk_binary({"format", dead.image.string()});
    EXPECT_EQ(format.status, 0) << format.err;
}

// A format that makes a new image holds the image's write lock from the
// moment the file exists: another program opening it meanwhile finds a
// writer at work, not a dead writer's journal to roll back (which would
// remove the image being made).
TEST(ImageJournal, ANewImageIsLockedWhileItIsMade) {
    TempDir dir;
    const fs::path image = dir.path() / "new.dsk";
    int probes = 0;
    host::set_disk_fault_hook([&](const host::DiskCall& call) {
        if (call.op == host::DiskOp::Format && call.track == 3 && call.head == 0) {
            host::ImageLock other;
            EXPECT_EQ(other.acquire(call.drive), host::DISK_IN_USE);
            ++probes;
        }
        return 0;
    });
    const DiskRun format = run_disk({"format", image.string()});
    host::set_disk_fault_hook(nullptr);
    EXPECT_EQ(format.status, 0) << format.err;
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(fs::exists(image));
    EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
}

// The journal needs room beside the image: on a file system the image
// fills, a put is refused before the image is touched.
TEST(ImageJournal, NoRoomForTheJournalRefusesTheWrite) {
    TmpfsMount full("256k");
    REQUIRE_TMPFS(full);
    const fs::path image = full.path() / "coco.dsk";
    write_file(image, blank_coco_image());
    write_file(full.path() / "filler", Bytes(256 * 1024, 0));  // as much as fits
    TempDir host_dir;
    write_file(host_dir.path() / "NEW.BIN", test_pattern(3000));
    const DiskRun put = run_disk_binary({"put", image.string(), (host_dir.path() / "NEW.BIN").string()});
    EXPECT_EQ(put.status, 1);
    EXPECT_NE(put.err.find(": cannot make its journal beside it (no room, or a read-only directory)"),
              std::string::npos)
        << put.err;
    EXPECT_EQ(read_file(image), blank_coco_image());
    EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
}

// A dead writer's journal beside an image that may not be written cannot
// be rolled back: the image is not read half written, and both stay.
TEST(ImageJournal, AReadOnlyImageWithAHotJournalIsRefused) {
    DeadWriter dead;
    const Bytes half_written = read_file(dead.image);
    const Bytes journal = dead.journal_bytes();
    ::chmod(dead.image.c_str(), 0444);
    const DiskRun dir = run_disk_binary({"dir", dead.image.string()});
    EXPECT_EQ(dir.status, 1);
    EXPECT_NE(dir.err.find(": holds an unfinished write that cannot be undone while the image is read-only"),
              std::string::npos)
        << dir.err;
    EXPECT_EQ(read_file(dead.image), half_written);
    EXPECT_EQ(dead.journal_bytes(), journal);
    // Made writable again, the next open rolls it back.
    ::chmod(dead.image.c_str(), 0644);
    const DiskRun again = run_disk_binary({"dir", dead.image.string()});
    EXPECT_NE(again.err.find("Interrupted COCO disk write undone"), std::string::npos) << again.err;
    EXPECT_EQ(read_file(dead.image), dead.before);
}

}  // namespace
}  // namespace vk::test
