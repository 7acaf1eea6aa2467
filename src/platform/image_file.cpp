#include "platform/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/bios_disk.h"
#include "platform/drives.h"
#include "platform/image_journal.h"

namespace vk::host {

namespace {

bool refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool absent(int error) { return error == ENOENT || error == ENOTDIR; }

// A file without any write permission is a write-protected diskette, also
// for a user whom the host would let write it anyway.
bool write_protected_by_mode(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ImageCounts counts;

}  // namespace

const ImageCounts& image_counts() { return counts; }

void reset_image_counts() { counts = ImageCounts{}; }

ImageFile::~ImageFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Only a regular file is opened: opening a FIFO would wait for a writer and
// opening a device may act on it. O_NONBLOCK keeps the open from waiting
// should the path become one between the check and the open.
int ImageFile::open(int drive, bool writing) {
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind == DriveKind::Empty) return DISK_TIMEOUT;
    if (mount.kind == DriveKind::Directory) return DISK_SECTOR_NOT_FOUND;
    path_ = mount.path;
    format_ = &image_format_for_new(path_);
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        if (writing && refused(errno)) return DISK_WRITE_PROTECTED;
        if (!absent(errno)) return DISK_CONTROLLER_FAILURE;
        missing_ = true;
        return DISK_TIMEOUT;
    }
    if (!S_ISREG(info.st_mode)) return DISK_CONTROLLER_FAILURE;
    constexpr int FLAGS = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    opened_for_writing_ = writing && !write_protected_by_mode(info);
    if (opened_for_writing_) {
        fd_ = ::open(path_.c_str(), O_RDWR | FLAGS);
        if (fd_ < 0 && refused(errno)) opened_for_writing_ = false;
    }
    if (!opened_for_writing_) fd_ = ::open(path_.c_str(), O_RDONLY | FLAGS);
    if (fd_ < 0) {
        opened_for_writing_ = false;
        if (absent(errno)) {
            missing_ = true;
            return DISK_TIMEOUT;
        }
        if (writing && refused(errno)) return DISK_WRITE_PROTECTED;
        return DISK_CONTROLLER_FAILURE;
    }
    ++counts.opens;
    return read_geometry();
}

int ImageFile::read_geometry() {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return DISK_CONTROLLER_FAILURE;
    if (!S_ISREG(info.st_mode)) return DISK_CONTROLLER_FAILURE;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size == 0) {
        empty_ = true;
        return DISK_SECTOR_NOT_FOUND;
    }
    std::uint8_t start[256] = {};
    const std::size_t wanted = size < sizeof start ? static_cast<std::size_t>(size) : sizeof start;
    if (int status = read(0, start, wanted); status != DISK_OK) return status;
    const std::span<const std::uint8_t> first(start, wanted);
    format_ = &image_format_of(size, first);
    if (int status = format_->read_geometry(size, first, geometry_); status != DISK_OK) return status;
    return format_->settle_geometry ? format_->settle_geometry(*this, geometry_) : DISK_OK;
}

// The file is cut back to the part before the first track, which is then
// written, and given its full length: the tracks read as zeros until the
// format calls write them (a format whose calls do not write whole tracks
// gets the whole blank image written). The journal holds whatever the file
// held before.
int ImageFile::create_blank(int tracks, int sides) {
    if (fd_ < 0) {
        if (journal_ != nullptr) {
            if (int status = journal_->before_create()) return status;
        }
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            if (refused(errno)) return DISK_WRITE_PROTECTED;
            return absent(errno) ? DISK_TIMEOUT : DISK_CONTROLLER_FAILURE;
        }
        ++counts.opens;
        opened_for_writing_ = true;
    } else if (!writable()) {
        return DISK_WRITE_PROTECTED;
    }
    const std::vector<std::uint8_t> blank = format_->blank_image(tracks, sides);
    ImageGeometry made;
    const std::size_t first = blank.size() < 256 ? blank.size() : 256;
    if (int status = format_->read_geometry(blank.size(), std::span(blank.data(), first), made)) return status;
    const auto header = format_->formats_whole_tracks ? static_cast<std::size_t>(made.header_bytes) : blank.size();
    int status = truncate(static_cast<long long>(header));
    if (status == DISK_OK) status = write(0, blank.data(), header);
    if (status == DISK_OK) status = truncate(static_cast<long long>(blank.size()));
    if (status != DISK_OK) return status;
    missing_ = empty_ = false;
    return read_geometry();
}

int ImageFile::truncate(long long size) const {
    if (journal_ != nullptr) {
        if (int status = journal_->before_resize(fd_, size)) return status;
    }
    memory_.forget();
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return DISK_OK;
    return refused(errno) ? DISK_WRITE_PROTECTED : DISK_CONTROLLER_FAILURE;
}

int ImageFile::read(long long offset, std::uint8_t* buffer, std::size_t count) const {
    if (memory_.recall(offset, buffer, count)) {
        counts.bytes_recalled += static_cast<long long>(count);
        return DISK_OK;
    }
    ++counts.reads;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return DISK_CONTROLLER_FAILURE;
        done += static_cast<std::size_t>(got);
    }
    counts.bytes_read += static_cast<long long>(count);
    memory_.keep(offset, buffer, count);
    return DISK_OK;
}

int ImageFile::write(long long offset, const std::uint8_t* buffer, std::size_t count) const {
    if (journal_ != nullptr) {
        if (int status = journal_->before_write(fd_, offset, static_cast<long long>(count))) return status;
    }
    ++counts.writes;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::pwrite(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        const int status = put < 0 && refused(errno) ? DISK_WRITE_PROTECTED : DISK_CONTROLLER_FAILURE;
        // What a write that failed part way left there is not known.
        memory_.forget();
        return status;
    }
    counts.bytes_written += static_cast<long long>(count);
    memory_.keep(offset, buffer, count);
    return DISK_OK;
}

}  // namespace vk::host
