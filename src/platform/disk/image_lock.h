// Two programs, one image: a program that writes a COCO diskette image
// holds an advisory lock on it for the whole operation, so that a second
// writer at the same moment is told at once instead of both acting on the
// same directory and granules. Readers do not lock. The lock covers what
// the operation works on: the whole file of a plain image, the bytes of one
// drive of an HDB-DOS image, so that writers of different drives of one
// image do not stand in each other's way.
#pragma once

namespace vk::host {

class ImageLock {
public:
    ImageLock() = default;
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;
    ImageLock(ImageLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ImageLock& operator=(ImageLock&& other) noexcept;
    ~ImageLock();

    // Locks the image mounted on drive without waiting. DISK_OK when it is
    // locked, or when there is nothing to lock (an empty drive, a directory,
    // a missing image, anything but a regular file: the diskette calls then
    // give their own status); DISK_IN_USE when another open of the image
    // holds a lock on its bytes.
    int acquire(int drive);
    void release();
    // Whether a file is locked (a missing image had none to lock).
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vk::host
