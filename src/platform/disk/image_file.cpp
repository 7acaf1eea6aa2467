#include "platform/disk/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"
#include "platform/disk/image_journal.h"
#include "platform/disk/image_lock.h"

namespace vk::host {

namespace {

bool refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool absent(int error) { return error == ENOENT || error == ENOTDIR; }

// A file without any write permission is a write-protected diskette, also
// for a user whom the host would let write it anyway.
bool write_protected_by_mode(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

ImageCounts counts;

}  // namespace

const ImageCounts& image_counts() { return counts; }

void reset_image_counts() { counts = ImageCounts{}; }

ImageFile::~ImageFile() {
    if (fd_ >= 0) (void)::close(fd_);  // every write was checked as it was made
}

// Only a regular file is opened: opening a FIFO would wait for a writer and
// opening a device may act on it. O_NONBLOCK keeps the open from waiting
// should the path become one between the check and the open.
int ImageFile::open(int drive, bool writing) {
    const DriveMount& mount = drive_mount(drive);
    drive_ = drive;
    if (mount.kind == DriveKind::Empty) return DISK_TIMEOUT;
    if (mount.kind == DriveKind::Directory) return DISK_SECTOR_NOT_FOUND;
    path_ = mount.path;
    struct stat info {};
    const bool found = ::stat(path_.c_str(), &info) == 0;
    const int stat_error = errno;
    window_ = drive_image_window(drive);
    format_ = window_.is_drive() ? &jvc_image_format : &image_format_for_new(path_);
    if (!found) {
        if (writing && refused(stat_error)) return DISK_WRITE_PROTECTED;
        if (!absent(stat_error)) return DISK_CONTROLLER_FAILURE;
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
    if (window_.is_drive()) return read_drive_geometry(size);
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

// A drive is a headerless JVC disk of 35 tracks on one side; the bytes the
// file holds of it may be fewer. Before the geometry, the image is checked
// for the variant of 512-byte sectors, whose drive 0 would else be read as
// two drives of scrambled sectors.
int ImageFile::read_drive_geometry(std::uintmax_t file_size) {
    format_ = &jvc_image_format;
    const long long held = std::clamp(static_cast<long long>(file_size) - window_.base, 0LL, window_.length);
    if (held == 0) {
        missing_ = true;
        return DISK_TIMEOUT;
    }
    const bool layout_from_start = window_.base % HDB_DRIVE_BYTES == 0;
    if (layout_from_start && file_size >= static_cast<std::uintmax_t>(HDB_WIDE_TRACK_OFFSET) + HDB_WIDE_TRACK_BYTES) {
        std::array<std::uint8_t, HDB_WIDE_TRACK_BYTES> wide_track{};
        if (int status = read_file(HDB_WIDE_TRACK_OFFSET, wide_track.data(), wide_track.size())) return status;
        if (is_hdb_image_of_512_byte_sectors(file_size, wide_track)) return DISK_HDB_512_SECTORS;
    }
    geometry_ = hdb_drive_geometry(held);
    return DISK_OK;
}

bool ImageFile::is_partial_drive() const {
    return window_.is_drive() && fd_ >= 0 && !missing_ && geometry_.tracks < HDB_DRIVE_TRACKS;
}

// The file is cut back to the part before the first track, which is then
// written, and given its full length: the tracks read as zeros until the
// format calls write them (a format whose calls do not write whole tracks
// gets the whole blank image written). The journal holds whatever the file
// held before.
// An HDB-DOS drive keeps its place: the file only grows to hold it whole,
// and nothing outside the drive changes.
int ImageFile::create_blank(int tracks, int sides) {
    struct stat info {};
    const long long file_size = fd_ >= 0 && ::fstat(fd_, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    if (window_.is_drive()) {
        if (tracks != HDB_DRIVE_TRACKS || sides != 1) return DISK_SECTOR_NOT_FOUND;
        if (window_.base > file_size) return DISK_TIMEOUT;
    }
    if (fd_ < 0) {
        const bool journal_began = journal_ != nullptr && !journal_->written();
        if (journal_ != nullptr) {
            if (int status = journal_->before_create()) return status;
        }
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const int error = errno;
            // Nothing was made (another program may have made the file
            // meanwhile): the journal that would remove it goes.
            if (journal_began) journal_->cancel_create();
            if (refused(error)) return DISK_WRITE_PROTECTED;
            return absent(error) ? DISK_TIMEOUT : DISK_CONTROLLER_FAILURE;
        }
        ++counts.opens;
        opened_for_writing_ = true;
        // The image did not exist when the operation took its write lock,
        // so the lock holds nothing yet: it is taken on the new file before
        // anything is written, so that a program opening it meanwhile sees a
        // writer at work, not a dead writer's journal to roll back.
        if (write_lock_ != nullptr && !write_lock_->held()) {
            if (int status = write_lock_->acquire(drive_)) return status;
        }
    } else if (!writable()) {
        return DISK_WRITE_PROTECTED;
    }
    if (window_.is_drive()) {
        const long long drive_end = window_.base + window_.length;
        if (int status = file_size < drive_end ? truncate(drive_end) : DISK_OK) return status;
        missing_ = empty_ = false;
        return read_geometry();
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

bool ImageFile::outside_window(long long offset, std::size_t count) const {
    return window_.is_drive() && (offset < 0 || offset + static_cast<long long>(count) > window_.length);
}

// Only bytes of the window are kept: the write lock of an HDB-DOS drive
// covers that drive alone.
int ImageFile::read(long long offset, std::uint8_t* buffer, std::size_t count) const {
    if (outside_window(offset, count)) return DISK_SECTOR_NOT_FOUND;
    if (memory_.recall(offset, buffer, count)) {
        counts.bytes_recalled += static_cast<long long>(count);
        return DISK_OK;
    }
    const int status = read_file(window_.base + offset, buffer, count);
    if (status == DISK_OK) memory_.keep(offset, buffer, count);
    return status;
}

int ImageFile::write(long long offset, const std::uint8_t* buffer, std::size_t count) const {
    if (outside_window(offset, count)) return DISK_SECTOR_NOT_FOUND;
    const int status = write_file(window_.base + offset, buffer, count);
    if (status == DISK_OK) {
        memory_.keep(offset, buffer, count);
    } else {
        // What a write that failed part way left there is not known.
        memory_.forget();
    }
    return status;
}

int ImageFile::truncate(long long size) const {
    if (journal_ != nullptr) {
        if (int status = journal_->before_resize(fd_, size)) return status;
    }
    memory_.forget();
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0) return DISK_OK;
    return refused(errno) ? DISK_WRITE_PROTECTED : DISK_CONTROLLER_FAILURE;
}

int ImageFile::read_file(long long offset, std::uint8_t* buffer, std::size_t count) const {
    ++counts.reads;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return DISK_CONTROLLER_FAILURE;
        done += static_cast<std::size_t>(got);
    }
    counts.bytes_read += static_cast<long long>(count);
    return DISK_OK;
}

int ImageFile::write_file(long long offset, const std::uint8_t* buffer, std::size_t count) const {
    if (journal_ != nullptr) {
        if (int status = journal_->before_write(fd_, offset, static_cast<long long>(count))) return status;
    }
    ++counts.writes;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put =
            ::pwrite(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && refused(errno)) return DISK_WRITE_PROTECTED;
        if (put <= 0) return DISK_CONTROLLER_FAILURE;
        done += static_cast<std::size_t>(put);
    }
    counts.bytes_written += static_cast<long long>(count);
    return DISK_OK;
}

}  // namespace vk::host
