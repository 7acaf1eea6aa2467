// A host file written whole as cp writes it, through the platform's one
// temporary-file-then-rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/dos_replace.h"
#include "platform/base/host_paths.h"
#include "platform/base/host_permissions.h"

namespace vk::host {

namespace {

// Links followed before a chain of them counts as a loop (the kernel's own
// limit).
constexpr int MAX_LINKS = 40;

bool no_temporary_possible(int error) { return error == EACCES || error == EPERM || error == EROFS; }

WriteTarget::Kind kind_of(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return WriteTarget::Regular;
    if (S_ISDIR(info.st_mode)) return WriteTarget::Directory;
    return WriteTarget::Special;
}

int write_all(int fd, const void* bytes, std::size_t count) {
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t put = ::write(fd, at, count);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        at += put;
        count -= static_cast<std::size_t>(put);
    }
    return 0;
}

}  // namespace

int find_write_target(const std::string& path, WriteTarget& target) {
    target = WriteTarget{};
    std::string at = path;
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            target.path = at;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            target.kind = kind_of(info);
            target.path = at;
            target.info = info;
            return 0;
        }
        std::string link;
        if (const int error = read_link(at, link)) return error;
        at = joined_path(parent_path(at), link);
    }
    return ELOOP;
}

HostFileWriter::~HostFileWriter() {
    if (direct_fd_ >= 0)
        (void)::close(direct_fd_);  // only a writer never committed is open here; commit checks its close
}

int HostFileWriter::open(const std::string& path, bool no_clobber) {
    struct stat given {};
    if (no_clobber && ::lstat(path.c_str(), &given) == 0) return EEXIST;
    no_clobber_ = no_clobber;
    if (int error = find_write_target(path, target_)) return error;
    const std::string dir = parent_path(target_.path);
    switch (target_.kind) {
    case WriteTarget::Directory: return EISDIR;
    case WriteTarget::Special:
        // A device or a FIFO takes the bytes as they come.
        direct_fd_ = ::open(target_.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return direct_fd_ < 0 ? errno : 0;
    case WriteTarget::Regular:
        if (lacks_write_permission(target_.info)) return EACCES;
        if (int error = temporary_.create(dir); no_temporary_possible(error)) {
            // A directory we may not write: the file itself is rewritten,
            // over its old bytes and cut to length only once the new ones
            // are all there, so that a full disk leaves the old file's
            // length rather than an empty file.
            direct_fd_ = ::open(target_.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            return direct_fd_ < 0 ? errno : 0;
        } else {
            return error;
        }
    case WriteTarget::Missing: break;
    }
    return temporary_.create(dir);
}

int HostFileWriter::write(const void* bytes, std::size_t count) {
    if (direct_fd_ < 0) return write_all(temporary_.fd(), bytes, count);
    const int error = write_all(direct_fd_, bytes, count);
    if (error == 0) direct_bytes_ += static_cast<off_t>(count);
    return error;
}

int HostFileWriter::commit() {
    if (direct_fd_ >= 0) {
        const int fd = direct_fd_;
        direct_fd_ = -1;
        const bool regular = target_.kind == WriteTarget::Regular;
        if (regular && ::ftruncate(fd, direct_bytes_) != 0) {
            const int error = errno;
            (void)::close(fd);  // the cut failed, which is the error told
            return error;
        }
        const int flushed = regular && ::fsync(fd) != 0 ? errno : 0;
        if (::close(fd) != 0 && errno != EINTR) return errno;
        return flushed;
    }
    const int fd = temporary_.release_fd();
    if (::close(fd) != 0 && errno != EINTR) return errno;
    const bool existed = target_.kind == WriteTarget::Regular;
    if (int error = commit_replacement(temporary_.path(), target_.path, existed ? &target_.info : nullptr,
                                       target_.kind == WriteTarget::Missing && no_clobber_)) {
        return error;
    }
    temporary_.kept();
    return 0;
}

}  // namespace vk::host
