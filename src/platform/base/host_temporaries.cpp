// Our temporary files on the host: their names, the lock that tells a live
// one from a dead one, and the flushes that make a replace durable.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "platform/base/dos_replace.h"
#include "platform/base/host_paths.h"

namespace vk::host {

namespace {

constexpr std::string_view TEMPORARY_PREFIX = ".veskarot-";
constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";
// Names tried before a create gives up (each taken one is passed over).
constexpr int TEMPORARY_TRIES = 1000;

unsigned next_temporary_number = 1;

std::string temporary_name(unsigned number) {
    return std::string(TEMPORARY_PREFIX) + std::to_string(::getpid()) + "-" + std::to_string(number) +
           std::string(TEMPORARY_SUFFIX);
}

// The process id in a temporary file's name; 0 when the name holds none.
pid_t temporary_pid(std::string_view name) {
    name.remove_prefix(TEMPORARY_PREFIX.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || *end != '-') return 0;
    return static_cast<pid_t>(pid);
}

bool process_lives(pid_t pid) {
    if (pid <= 0) return false;
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the temporary file at path when its writer has ended. The lock is
// taken before the unlink, so a writer in another process (one whose id
// this one does not see) keeps its file.
void remove_if_dead(const std::string& path, pid_t pid) {
    if (process_lives(pid)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        (void)::unlink(path.c_str());
    }
    (void)::close(fd);  // opened only to take the lock
}

// Gives the temporary file the target's name unless a file holds it (EEXIST
// then): one step of the host, a rename that replaces nothing, or where the
// file system has none (EINVAL: some network and FUSE file systems) a hard
// link, which no more replaces a file, and the temporary name's removal.
int put_in_place_unless_taken(const std::string& temporary, const std::string& target) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
    (void)::unlink(temporary.c_str());  // the file lives on under the target's name
    return 0;
}

mode_t umask_permissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool is_host_temporary_name(std::string_view name) {
    return name.size() > TEMPORARY_PREFIX.size() + TEMPORARY_SUFFIX.size() &&
           name.substr(0, TEMPORARY_PREFIX.size()) == TEMPORARY_PREFIX &&
           name.substr(name.size() - TEMPORARY_SUFFIX.size()) == TEMPORARY_SUFFIX;
}

// The directories (device, inode) looked through since the last
// forget_swept_directories.
std::set<std::pair<dev_t, ino_t>> swept_directories;

void forget_swept_directories() { swept_directories.clear(); }

void remove_dead_temporaries(const std::string& dir) {
    struct stat info {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &info) != 0) return;
    if (!swept_directories.insert({info.st_dev, info.st_ino}).second) return;
    // The names first, then the removals: a directory is not changed while
    // it is read. One that cannot be read is left as it is.
    std::vector<std::string> names;
    if (read_directory_names(dir, names) != 0) return;
    for (const std::string& name : names) {
        if (is_host_temporary_name(name)) remove_if_dead(joined_path(dir, name), temporary_pid(name));
    }
}

HostTemporary::~HostTemporary() {
    if (fd_ >= 0) (void)::close(fd_);
    if (!path_.empty()) (void)::unlink(path_.c_str());
    if (lock_fd_ >= 0) (void)::close(lock_fd_);  // a temporary never put in place
}

int HostTemporary::create(const std::string& dir) {
    remove_dead_temporaries(dir);
    for (int tries = 0; tries < TEMPORARY_TRIES; ++tries) {
        const std::string candidate = joined_path(dir, temporary_name(next_temporary_number++));
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        // The lock lives on in a second descriptor of the same open file, so
        // it outlasts the close of the first before the rename.
        (void)::flock(fd, LOCK_EX | LOCK_NB);  // the file was just made by this process: no other holds it
        fd_ = fd;
        lock_fd_ = ::dup(fd);
        path_ = candidate;
        return 0;
    }
    return EEXIST;
}

int HostTemporary::release_fd() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::string HostTemporary::next_name() { return temporary_name(next_temporary_number); }

int commit_replacement(const std::string& temporary, const std::string& target, const struct stat* old,
                       bool keep_existing) {
    if (old != nullptr) {
        // The old file's permission bits and, where the host lets us, its owner.
        (void)::chmod(temporary.c_str(), old->st_mode & 07777);
        struct stat now {};
        if (::stat(temporary.c_str(), &now) == 0 && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)) {
            (void)::chown(temporary.c_str(), old->st_uid, old->st_gid);
        }
    } else {
        (void)::chmod(temporary.c_str(), umask_permissions());
    }
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno;
    const int flushed = ::fsync(fd) == 0 ? 0 : errno;
    (void)::close(fd);  // opened only to be flushed, and flushed
    if (flushed != 0) return flushed;
    if (int error = keep_existing ? put_in_place_unless_taken(temporary, target)
                                  : (::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno)) {
        return error;
    }
    // The rename is made; a directory the host would not flush leaves it to
    // the file system's own time.
    (void)flush_directory_of(target);
    return 0;
}

}  // namespace vk::host
