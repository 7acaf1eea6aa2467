#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/disk/bios_disk.h"
#include "platform/base/drives.h"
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

}  // namespace
}  // namespace vk::test
