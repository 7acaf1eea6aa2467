#include "platform/disk/image_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"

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

namespace {

// Locks what one writer needs without waiting: 0, or the errno of the
// refusal. flock is the lock every version of this program takes on a
// plain image; a drive takes it shared, so that writers of different
// drives pass it and a writer of the whole file still excludes them all.
// The byte-range lock of the open file description then covers the bytes
// themselves (length 0: to the end of the file, however it grows).
int lock_window(int fd, const ImageWindow& window, bool writable) {
    while (::flock(fd, (window.is_drive() ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    struct flock range {};
    // A description that may only read takes a read lock on the bytes: it
    // too is refused while a writer holds them.
    range.l_type = writable ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(window.base);
    range.l_len = window.is_drive() ? static_cast<off_t>(window.length) : 0;
    while (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        if (errno == EAGAIN || errno == EACCES) return errno;
        // A file system without byte-range locks keeps the flock alone.
        if (errno != EINTR) return 0;
    }
    return 0;
}

}  // namespace

// Both locks belong to the open file description, so the diskette calls may
// open and close the image as they please while the lock is held, and a
// second description of the same bytes, in this program or another, is
// refused. A byte-range write lock needs write access: an image this
// program may not write gets a read lock on its bytes, which a writer's
// lock still refuses.
int ImageLock::acquire(int drive) {
    release();
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind != DriveKind::Image) return DISK_OK;
    struct stat info {};
    if (::stat(mount.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return DISK_OK;
    constexpr int FLAGS = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(mount.path.c_str(), O_RDWR | FLAGS);
    const bool writable = fd_ >= 0;
    if (fd_ < 0) fd_ = ::open(mount.path.c_str(), O_RDONLY | FLAGS);
    if (fd_ < 0) return DISK_OK;
    const int refusal = lock_window(fd_, drive_image_window(drive), writable);
    if (refusal == 0) return DISK_OK;
    release();
    return refusal == EWOULDBLOCK || refusal == EAGAIN || refusal == EACCES ? DISK_IN_USE : DISK_OK;
}

void ImageLock::release() {
    if (fd_ < 0) return;
    (void)::close(fd_);  // closing drops the lock; nothing was written through it
    fd_ = -1;
}

}  // namespace vk::host
