#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"
#include "platform/disk/hdb_drives.h"
#include "platform/disk/image_lock.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class ImageLocks : public CocoDiskTest {};

TEST_F(ImageLocks, OneWriterAtATimeAcrossOpensAndProcesses) {
    write_blank_image();
    host::ImageLock first, second;
    ASSERT_EQ(first.acquire(1), host::DISK_OK);
    EXPECT_EQ(second.acquire(1), host::DISK_IN_USE);

    // Another process is refused as well, and at once.
    const pid_t child = ::fork();
    if (child == 0) {
        host::ImageLock theirs;
        ::_exit(theirs.acquire(1) == host::DISK_IN_USE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The diskette calls of the holder still open and close the image
    // without losing the lock.
    Bytes sector(256, 0);
    host::bios_disk_read(1, 0, 0, 1, sector.data());
    EXPECT_EQ(second.acquire(1), host::DISK_IN_USE);

    first.release();
    EXPECT_EQ(second.acquire(1), host::DISK_OK);
    EXPECT_EQ(image_bytes(), blank_coco_image());
}

TEST_F(ImageLocks, NothingToLockIsNoObstacle) {
    host::ImageLock lock, again;
    EXPECT_EQ(lock.acquire(1), host::DISK_OK);  // the image is missing
    EXPECT_EQ(again.acquire(1), host::DISK_OK);
    EXPECT_EQ(lock.acquire(0), host::DISK_OK);  // a directory drive
    EXPECT_EQ(lock.acquire(2), host::DISK_OK);  // an empty drive
    EXPECT_FALSE(fs::exists(image));
}

// Whether another process gets the lock of drive at once.
bool other_process_locks(int drive) {
    const pid_t child = ::fork();
    if (child == 0) {
        host::ImageLock theirs;
        ::_exit(theirs.acquire(drive) == host::DISK_OK ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ImageLocks, DrivesOfOneImageLockApart) {
    write_image(Bytes(4 * host::HDB_DRIVE_BYTES, 0xFF));
    const std::string im = image.string();
    // B: and C: are drives 1 and 2; D: drive 1 again; E: the plain path
    // (drive 0); F: drive 0 named; G: drive 1 by an offset; H: the bytes of
    // drives 0 and 1 both, by an offset of one sector.
    for (const auto& [letter, name] :
         {std::pair{1, ":1"}, {2, ":2"}, {3, ":1"}, {4, ""}, {5, ":0"}, {6, ":0+630"}, {7, ":0+0x1"}}) {
        ASSERT_EQ(host::mount_drive(letter, im + name), "");
    }
    host::ImageLock one, two, plain;
    ASSERT_EQ(one.acquire(1), host::DISK_OK);
    EXPECT_EQ(two.acquire(2), host::DISK_OK);
    EXPECT_EQ(plain.acquire(4), host::DISK_OK);
    host::ImageLock same;
    for (int drive : {3, 5, 6, 7}) EXPECT_EQ(same.acquire(drive), host::DISK_IN_USE) << drive;
    EXPECT_FALSE(other_process_locks(2));
    ASSERT_EQ(host::mount_drive(8, im + ":3"), "");
    EXPECT_TRUE(other_process_locks(8));

    // Released, the drive is free for the next writer.
    one.release();
    EXPECT_EQ(same.acquire(3), host::DISK_OK);
    EXPECT_EQ(image_bytes(), Bytes(4 * host::HDB_DRIVE_BYTES, 0xFF));
}

// A program that may only read the image (another user's) still finds the
// writer of a drive at work: its probe is refused, so it never takes the
// writer's journal for a dead one's.
TEST_F(ImageLocks, AReaderThatMayNotWriteStillFindsADrivesWriter) {
    write_image(Bytes(2 * host::HDB_DRIVE_BYTES, 0xFF));
    ASSERT_EQ(host::mount_drive(2, image.string() + ":1"), "");
    host::ImageLock writer;
    ASSERT_EQ(writer.acquire(2), host::DISK_OK);
    ASSERT_EQ(::chmod(image.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(image.parent_path().c_str(), 0755), 0);  // the other user may reach it
    const pid_t child = ::fork();
    if (child == 0) {
        // As root the mode would not keep the write open out: a user who
        // may not write the file.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        if (::access(image.c_str(), R_OK) != 0) ::_exit(4);
        if (::open(image.c_str(), O_RDWR) >= 0) ::_exit(3);
        host::ImageLock reader;
        ::_exit(reader.acquire(2) == host::DISK_IN_USE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(image.c_str(), 0644);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the probe took the lock; 2: no other user; 3: it could write; 4: it could not read";
}

TEST_F(ImageLocks, AWholeFileWriterAndADriveWriterKeepEachOtherOut) {
    // A plain image (one drive's size) is locked whole: no drive of it can
    // be locked meanwhile, and the other way round.
    write_image(Bytes(host::HDB_DRIVE_BYTES, 0xFF));
    ASSERT_EQ(host::mount_drive(2, image.string() + ":0"), "");
    {
        host::ImageLock whole, drive;
        ASSERT_EQ(whole.acquire(1), host::DISK_OK);
        EXPECT_EQ(drive.acquire(2), host::DISK_IN_USE);
        whole.release();
        ASSERT_EQ(drive.acquire(2), host::DISK_OK);
        EXPECT_EQ(whole.acquire(1), host::DISK_IN_USE);
    }

    // A program that takes flock(LOCK_EX) on the file, as earlier versions
    // did, keeps out the writers of the whole file and of every drive, and
    // is kept out by them.
    write_image(Bytes(3 * host::HDB_DRIVE_BYTES, 0xFF));
    ASSERT_EQ(host::mount_drive(2, image.string() + ":2"), "");
    const int theirs = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(theirs, 0);
    ASSERT_EQ(::flock(theirs, LOCK_EX | LOCK_NB), 0);
    host::ImageLock lock;
    EXPECT_EQ(lock.acquire(1), host::DISK_IN_USE);
    EXPECT_EQ(lock.acquire(2), host::DISK_IN_USE);
    ::flock(theirs, LOCK_UN);
    ASSERT_EQ(lock.acquire(2), host::DISK_OK);
    EXPECT_NE(::flock(theirs, LOCK_EX | LOCK_NB), 0);
    ::close(theirs);
}

}  // namespace
}  // namespace vk::test
