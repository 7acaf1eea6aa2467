// Writing a host file whole, safely: the one way every program here replaces
// a file on the host (the copy to MS-DOS, the configuration save, the line
// feed conversion, veskarot-disk's get).
//
// New bytes go to a temporary file beside the target, are flushed to the
// disk, and one rename puts them in the target's place, whose directory is
// then flushed too: after a stop or a power cut at any point the target is
// the old file or the new one, never a part. The temporary files are named
// ".veskarot-PID-N.tmp" (no name a user picks, hidden from the MS-DOS
// listing) and locked while their writer lives; one whose writer is gone is
// removed the next time a file of that directory is replaced.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vk::host {

// Whether name (a host file name) is one of our temporary files.
bool is_host_temporary_name(std::string_view name);
// Removes the temporary files of dir whose writer has ended: its process is
// gone and nobody holds the file's lock. A live one is never touched. Each
// directory is looked through once until forget_swept_directories, so that a
// run writing many files into one directory reads it once.
void remove_dead_temporaries(const std::string& dir);
// The next remove_dead_temporaries of any directory looks through it again
// (at the start of each user operation).
void forget_swept_directories();

// A temporary file of ours in a directory, removed again unless kept.
class HostTemporary {
public:
    HostTemporary() = default;
    HostTemporary(const HostTemporary&) = delete;
    HostTemporary& operator=(const HostTemporary&) = delete;
    ~HostTemporary();
    // Creates it, empty and locked, in dir after removing dir's dead
    // temporary files: 0, or the errno of the failure.
    int create(const std::string& dir);
    const std::string& path() const { return path_; }
    // The file's descriptor; release_fd hands it over to an owner who
    // closes it (the DOS handle table).
    int fd() const { return fd_; }
    int release_fd();
    // The temporary file took another name (a rename): nothing to remove.
    void kept() { path_.clear(); }
    // The host name the next create tries first.
    static std::string next_name();

private:
    std::string path_;
    int fd_ = -1;
    int lock_fd_ = -1;  // holds the lock until the file is renamed or removed
};

// Flushes the closed file at temporary to the disk, gives it the old file's
// permissions and owner (old, or nullptr for a new file: the umask's
// permissions), renames it over target and flushes target's directory.
// With keep_existing a file that appeared at target meanwhile is never
// replaced (EEXIST). 0, or the errno of the step that failed (the target
// then is as it was).
int commit_replacement(const std::string& temporary, const std::string& target, const struct stat* old,
                       bool keep_existing = false);

// Where a write to path lands, as cp sees it: through symbolic links to the
// file they name.
struct WriteTarget {
    enum Kind { Missing, Regular, Special, Directory } kind = Missing;
    std::string path;     // the links followed
    struct stat info {};  // Regular, Special, Directory
};
// 0, or the errno that keeps path from being written (ELOOP: links that
// never end).
int find_write_target(const std::string& path, WriteTarget& target);

// A host file written whole, as cp writes it: a regular file is replaced
// through a temporary file (its permissions and owner kept); a device, a
// FIFO or a socket is written straight into; a file in a directory where no
// temporary file can be made is rewritten in place.
class HostFileWriter {
public:
    HostFileWriter() = default;
    HostFileWriter(const HostFileWriter&) = delete;
    HostFileWriter& operator=(const HostFileWriter&) = delete;
    ~HostFileWriter();
    // 0, or the errno: EISDIR for a directory, EACCES for a file that may
    // not be written (read-only), EEXIST when no_clobber and path exists.
    int open(const std::string& path, bool no_clobber = false);
    // Writes all of bytes: 0, or the errno (ENOSPC for a short write).
    int write(const void* bytes, std::size_t count);
    // The file is complete: 0, or the errno of the flush, close or rename.
    int commit();

private:
    WriteTarget target_;
    HostTemporary temporary_;
    int direct_fd_ = -1;      // writing straight into the target
    off_t direct_bytes_ = 0;  // written there so far
    bool no_clobber_ = false;
};

}  // namespace vk::host
