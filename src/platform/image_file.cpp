#include "platform/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/bios_disk.h"
#include "platform/drives.h"

namespace vk::host {

namespace {

bool refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool absent(int error) { return error == ENOENT || error == ENOTDIR; }

// A file without any write permission is a write-protected diskette, also
// for a user whom the host would let write it anyway.
bool write_protected_by_mode(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

ImageFile::~ImageFile() {
    if (fd_ >= 0) ::close(fd_);
}

int ImageFile::open(int drive, bool writing) {
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind == DriveKind::Empty) return DISK_TIMEOUT;
    if (mount.kind == DriveKind::Directory) return DISK_SECTOR_NOT_FOUND;
    path_ = mount.path;
    format_ = &image_format_for(path_);
    if (writing && write_protected_by_mode(path_)) return DISK_WRITE_PROTECTED;
    fd_ = ::open(path_.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) {
        if (absent(errno)) {
            missing_ = true;
            return DISK_TIMEOUT;
        }
        if (writing && refused(errno)) return DISK_WRITE_PROTECTED;
        return DISK_CONTROLLER_FAILURE;
    }
    return read_geometry();
}

int ImageFile::read_geometry() {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return DISK_CONTROLLER_FAILURE;
    if (!S_ISREG(info.st_mode)) return DISK_CONTROLLER_FAILURE;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    std::uint8_t start[256] = {};
    const std::size_t wanted = size < sizeof start ? static_cast<std::size_t>(size) : sizeof start;
    if (int status = read(0, start, wanted); status != DISK_OK) return status;
    return format_->read_geometry(size, std::span<const std::uint8_t>(start, wanted), geometry_);
}

int ImageFile::create_blank() {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (refused(errno)) return DISK_WRITE_PROTECTED;
        return absent(errno) ? DISK_TIMEOUT : DISK_CONTROLLER_FAILURE;
    }
    missing_ = false;
    geometry_ = format_->blank;
    const std::size_t track_bytes = static_cast<std::size_t>(geometry_.sectors_per_track) *
                                    geometry_.sides * sector_bytes(geometry_.sector_size_code);
    const std::vector<std::uint8_t> track(track_bytes, format_->blank_fill);
    for (int t = 0; t < geometry_.tracks; ++t) {
        const long long offset = geometry_.header_bytes + static_cast<long long>(t) * track_bytes;
        if (int status = write(offset, track.data(), track.size()); status != DISK_OK) {
            ::close(fd_);
            fd_ = -1;
            ::unlink(path_.c_str());
            return status;
        }
    }
    return DISK_OK;
}

int ImageFile::read(long long offset, std::uint8_t* buffer, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return DISK_CONTROLLER_FAILURE;
        done += static_cast<std::size_t>(got);
    }
    return DISK_OK;
}

int ImageFile::write(long long offset, const std::uint8_t* buffer, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && refused(errno)) return DISK_WRITE_PROTECTED;
        if (put <= 0) return DISK_CONTROLLER_FAILURE;
        done += static_cast<std::size_t>(put);
    }
    return DISK_OK;
}

}  // namespace vk::host
