#include "platform/image_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bios_disk.h"
#include "platform/drives.h"

namespace vk::host {

ImageLock::~ImageLock() { release(); }

ImageLock& ImageLock::operator=(ImageLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// flock belongs to the open file description, so the diskette calls may
// open and close the image as they please while the lock is held, and a
// second description of the same image, in this program or another, is
// refused.
int ImageLock::acquire(int drive) {
    release();
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind != DriveKind::Image) return DISK_OK;
    struct stat info {};
    if (::stat(mount.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return DISK_OK;
    fd_ = ::open(mount.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return DISK_OK;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool held = errno == EWOULDBLOCK;
        release();
        return held ? DISK_IN_USE : DISK_OK;
    }
    return DISK_OK;
}

void ImageLock::release() {
    if (fd_ < 0) return;
    (void)::close(fd_);  // closing drops the lock; nothing was written through it
    fd_ = -1;
}

}  // namespace vk::host
