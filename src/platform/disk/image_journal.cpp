#include "platform/disk/image_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/host_paths.h"
#include "platform/disk/bios_disk.h"

namespace vk::host {

namespace {

constexpr char MAGIC[8] = {'V', 'K', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr std::size_t HEADER_BYTES = 24;
constexpr std::size_t RECORD_HEAD_BYTES = 16;

bool refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

void put_le(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t get_le(const std::uint8_t* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | in[i];
    return value;
}

// FNV-1a: enough to tell a record written whole from one cut short.
std::uint32_t checksum(const std::uint8_t* bytes, std::size_t count, std::uint32_t hash = 2166136261u) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

bool write_all(int fd, const std::uint8_t* bytes, std::size_t count, long long offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put =
            ::pwrite(fd, bytes + done, count - done, static_cast<off_t>(offset + static_cast<long long>(done)));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Reads up to count bytes; the number read (short at the end of the file),
// or -1.
long long read_some(int fd, std::uint8_t* bytes, std::size_t count, long long offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, bytes + done, count - done, static_cast<off_t>(offset + static_cast<long long>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

bool data_sync(int fd) {
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

std::vector<std::uint8_t> header_bytes(long long original_size, bool existed) {
    std::vector<std::uint8_t> header(MAGIC, MAGIC + sizeof MAGIC);
    put_le(header, static_cast<std::uint64_t>(original_size), 8);
    put_le(header, existed ? 1 : 0, 4);
    put_le(header, checksum(header.data(), header.size()), 4);
    return header;
}

struct JournalHeader {
    bool valid = false;
    long long original_size = 0;
    bool existed = true;
};

JournalHeader parse_header(const std::vector<std::uint8_t>& journal) {
    JournalHeader header;
    if (journal.size() < HEADER_BYTES || std::memcmp(journal.data(), MAGIC, sizeof MAGIC) != 0 ||
        get_le(journal.data() + 20, 4) != checksum(journal.data(), 20)) {
        return header;
    }
    header.valid = true;
    header.original_size = static_cast<long long>(get_le(journal.data() + 8, 8));
    header.existed = journal[16] != 0;
    return header;
}

// Writes back every whole record; false when the image refuses one.
bool put_back_records(int image_fd, const std::vector<std::uint8_t>& journal) {
    std::size_t at = HEADER_BYTES;
    while (journal.size() - at >= RECORD_HEAD_BYTES) {
        const std::uint8_t* head = journal.data() + at;
        const auto offset = static_cast<long long>(get_le(head, 8));
        const auto length = static_cast<std::size_t>(get_le(head + 8, 4));
        if (journal.size() - at - RECORD_HEAD_BYTES < length || offset < 0) break;
        const std::uint8_t* data = head + RECORD_HEAD_BYTES;
        if (get_le(head + 12, 4) != checksum(data, length, checksum(head, 12))) break;
        if (!write_all(image_fd, data, length, offset)) return false;
        at += RECORD_HEAD_BYTES + length;
    }
    return true;
}

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        const long long got = read_some(fd, bytes.data(), bytes.size(), 0);
        ok = got >= 0;
        if (ok) bytes.resize(static_cast<std::size_t>(got));
    }
    (void)::close(fd);  // read only
    return ok;
}

// Deletes the journal for good: its name gone, the directory flushed.
bool delete_journal(const std::string& journal) {
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return false;
    return flush_directory_of(journal);
}

}  // namespace

std::string journal_path(const std::string& image, int hdb_drive, long long offset_sectors) {
    std::string name = image + JOURNAL_SUFFIX;
    // Appended piece by piece: "-" + a number sets off a false -Wrestrict in
    // GCC 12's optimiser.
    if (hdb_drive >= 0) {
        name += '-';
        name += std::to_string(hdb_drive);
        if (offset_sectors != 0) {
            name += '+';
            name += std::to_string(offset_sectors);
        }
    }
    return name;
}

std::string journal_path(const std::string& image, const ImageWindow& window) {
    return journal_path(image, window.hdb_drive, window.offset_sectors());
}

int roll_back_journal(const std::string& journal, const std::string& image, bool& undone, long long range_end) {
    undone = false;
    std::vector<std::uint8_t> bytes;
    bool missing = false;
    if (!read_whole_file(journal, bytes, missing)) return missing ? DISK_OK : DISK_CONTROLLER_FAILURE;
    const JournalHeader header = parse_header(bytes);
    // A journal without a whole header was being made: the image was not
    // touched yet.
    if (!header.valid) return delete_journal(journal) ? DISK_OK : DISK_CONTROLLER_FAILURE;
    if (!header.existed) {
        if (::unlink(image.c_str()) != 0 && errno != ENOENT) {
            return refused(errno) ? DISK_WRITE_PROTECTED : DISK_CONTROLLER_FAILURE;
        }
        undone = true;
        return delete_journal(journal) ? DISK_OK : DISK_CONTROLLER_FAILURE;
    }
    // An image without any write permission is a write-protected diskette,
    // also for a user whom the host would let write it.
    struct stat info {};
    if (::stat(image.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return DISK_WRITE_PROTECTED;
    }
    const int fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) return delete_journal(journal) ? DISK_OK : DISK_CONTROLLER_FAILURE;
    if (fd < 0) return refused(errno) ? DISK_WRITE_PROTECTED : DISK_CONTROLLER_FAILURE;
    struct stat now {};
    bool ok = ::fstat(fd, &now) == 0 && put_back_records(fd, bytes);
    if (ok && static_cast<long long>(now.st_size) <= range_end) {
        ok = ::ftruncate(fd, static_cast<off_t>(header.original_size)) == 0;
    }
    ok = ok && data_sync(fd);
    const int error = errno;
    (void)::close(fd);  // the image was flushed before
    if (!ok) return refused(error) ? DISK_WRITE_PROTECTED : DISK_CONTROLLER_FAILURE;
    undone = true;
    return delete_journal(journal) ? DISK_OK : DISK_CONTROLLER_FAILURE;
}

ImageJournal::~ImageJournal() { forget_file(); }

void ImageJournal::start(const std::string& image, const ImageWindow& window) {
    stop();
    image_ = image;
    path_ = journal_path(image, window);
    range_begin_ = window.base;
    range_end_ = window.end();
}

void ImageJournal::stop() {
    forget_file();
    image_.clear();
    path_.clear();
}

void ImageJournal::forget_file() {
    if (fd_ >= 0) (void)::close(fd_);  // a journal given up on or done with
    fd_ = -1;
    length_ = 0;
    saved_.clear();
}

// The journal file with its header, flushed together with the entry of the
// file in its directory: from here on a stop leaves a journal to roll back.
// The file is new: an earlier journal was rolled back before the operation
// wrote anything, so whatever holds the name now (a link, another program's
// file) is never followed, emptied or taken for ours.
int ImageJournal::begin_file(long long original_size, bool existed) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) return DISK_NO_JOURNAL;
    original_size_ = original_size;
    const std::vector<std::uint8_t> header = header_bytes(original_size, existed);
    if (!write_all(fd_, header.data(), header.size(), 0) || !data_sync(fd_) || !flush_directory_of(path_)) {
        forget_file();
        (void)::unlink(path_.c_str());  // the journal is removed: it never held a record
        return DISK_NO_JOURNAL;
    }
    length_ = static_cast<long long>(header.size());
    return DISK_OK;
}

int ImageJournal::append(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return DISK_OK;
    if (!write_all(fd_, bytes.data(), bytes.size(), length_) || !data_sync(fd_)) return DISK_NO_JOURNAL;
    length_ += static_cast<long long>(bytes.size());
    return DISK_OK;
}

int ImageJournal::before_create() {
    if (!started() || written()) return DISK_OK;
    return begin_file(0, false);
}

// The blocks of [from, to) not saved yet, each as much of it as lies in the
// range and in the image's original size, in one record each and one
// flush for them all.
int ImageJournal::save_blocks(int image_fd, long long from, long long to) {
    if (!started()) return DISK_OK;
    if (!written()) {
        struct stat info {};
        if (::fstat(image_fd, &info) != 0) return DISK_NO_JOURNAL;
        if (int status = begin_file(static_cast<long long>(info.st_size), true)) return status;
    }
    from = std::max(from, range_begin_);
    // Writes that run on from the last block saved (a file's granules, a
    // format's tracks) save the blocks ahead of them too, so that such a
    // run costs a flush every RUN_AHEAD_BLOCKS blocks, not every block.
    if (saved_.count(from / BLOCK_BYTES - 1) != 0 && saved_.count(from / BLOCK_BYTES) == 0) {
        to = std::max(to, (from / BLOCK_BYTES + RUN_AHEAD_BLOCKS) * BLOCK_BYTES);
    }
    to = std::min({to, range_end_, original_size_});
    std::vector<std::uint8_t> records;
    for (long long block = from / BLOCK_BYTES; block * BLOCK_BYTES < to; ++block) {
        if (!saved_.insert(block).second) continue;
        const long long begin = std::max(block * BLOCK_BYTES, range_begin_);
        const long long end = std::min({(block + 1) * BLOCK_BYTES, range_end_, original_size_});
        if (begin >= end) continue;
        std::vector<std::uint8_t> old(static_cast<std::size_t>(end - begin));
        const long long got = read_some(image_fd, old.data(), old.size(), begin);
        if (got < 0) {
            saved_.erase(block);
            return DISK_NO_JOURNAL;
        }
        old.resize(static_cast<std::size_t>(got));
        std::vector<std::uint8_t> head;
        put_le(head, static_cast<std::uint64_t>(begin), 8);
        put_le(head, old.size(), 4);
        put_le(head, checksum(old.data(), old.size(), checksum(head.data(), head.size())), 4);
        records.insert(records.end(), head.begin(), head.end());
        records.insert(records.end(), old.begin(), old.end());
    }
    return append(records);
}

int ImageJournal::before_write(int image_fd, long long offset, long long count) {
    return save_blocks(image_fd, offset, offset + count);
}

int ImageJournal::before_resize(int image_fd, long long size) {
    // Growing saves nothing: the original size in the header cuts it back.
    return save_blocks(image_fd, size, std::numeric_limits<long long>::max());
}

int ImageJournal::commit(int image_fd) {
    if (!written()) return DISK_OK;
    int fd = image_fd;
    if (fd < 0) fd = ::open(image_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // An image that is gone was made and removed again within the
    // operation: there is nothing of it to flush.
    const bool flushed = fd < 0 ? errno == ENOENT : data_sync(fd);
    if (fd >= 0 && fd != image_fd) (void)::close(fd);  // opened only to be flushed
    if (!flushed) return DISK_CONTROLLER_FAILURE;
    forget_file();
    return delete_journal(path_) ? DISK_OK : DISK_CONTROLLER_FAILURE;
}

int ImageJournal::roll_back() {
    if (!written()) return DISK_OK;
    forget_file();
    bool undone = false;
    return roll_back_journal(path_, image_, undone, range_end_);
}

void ImageJournal::cancel_create() {
    if (!written()) return;
    forget_file();
    (void)delete_journal(path_);  // it saved nothing; a journal left would only be deleted at the next open
}

}  // namespace vk::host
