// File handles over host files: create, open, read, write, close and delete
// (3Ch to 41h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/dos_replace.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_file_checks.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

namespace {

constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOCTTY;

OpenFile* file_of(int handle) {
    if (handle < FIRST_FILE_HANDLE || handle >= HANDLE_COUNT) return nullptr;
    OpenFile& file = dos_state.handles[static_cast<std::size_t>(handle)];
    return file.fd >= 0 ? &file : nullptr;
}

int free_handle() {
    for (int handle = FIRST_FILE_HANDLE; handle < HANDLE_COUNT; ++handle) {
        if (dos_state.handles[static_cast<std::size_t>(handle)].fd < 0) return handle;
    }
    return -1;
}

// Opens the host file into a free handle.
int open_into_handle(const std::filesystem::path& path, int flags, bool readable, bool writable, int& handle) {
    const int slot = free_handle();
    if (slot < 0) return DOS_TOO_MANY_HANDLES;
    const int fd = ::open(path.c_str(), flags | OPEN_FLAGS, 0666);
    if (fd < 0) return dos_error_from_errno(errno);
    dos_state.handles[static_cast<std::size_t>(slot)] = OpenFile{fd, readable, writable};
    handle = slot;
    return DOS_OK;
}

}  // namespace

// An existing entry that a file service may work on: a file, or for rename
// also a directory.
int usable_entry(const DosTarget& target, bool directory_allowed) {
    if (target.names_directory) return DOS_ACCESS_DENIED;
    const HostEntry* entry = target.entry();
    if (!entry) return DOS_FILE_NOT_FOUND;
    if (entry->kind == EntryKind::File) return DOS_OK;
    if (entry->kind == EntryKind::Directory && directory_allowed) return DOS_OK;
    return DOS_ACCESS_DENIED;
}

// Whether a host name other than the file itself is at path (the DOS names
// can differ from the host names: "abc.txt" may be ABC~1.TXT).
bool other_host_file_at(const std::filesystem::path& path, const struct stat& self) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    return info.st_dev != self.st_dev || info.st_ino != self.st_ino;
}

void set_dos_fault_hook(std::function<DosFault(const DosFileCall&)> hook) {
    dos_state.file_fault_hook = std::move(hook);
}

long dos_file_call_count() { return dos_state.file_calls; }

void reset_dos_file_call_count() { dos_state.file_calls = 0; }

int dos_create(const std::string& path, int& handle) {
    file_fault({DosFileOp::Create, -1, path, 0});
    DosTarget target;
    if (int error = resolve_dos_target(path, target)) return error;
    if (target.names_directory) return DOS_ACCESS_DENIED;
    if (const HostEntry* entry = target.entry()) {
        // The existing file, in whatever case the host has it, is emptied.
        if (entry->kind != EntryKind::File || lacks_write_permission(entry->info)) return DOS_ACCESS_DENIED;
        return open_into_handle(target.host_path(), O_RDWR | O_TRUNC, true, true, handle);
    }
    if (!is_dos_83_name(target.name) || !target.new_host_name) return DOS_ACCESS_DENIED;
    // O_EXCL: never through a link that appeared under the new name.
    const int error = open_into_handle(target.host_path(), O_RDWR | O_CREAT | O_EXCL, true, true, handle);
    if (error == DOS_OK) {
        note_entry_added(*target.record, *target.new_host_name, target.name);
    } else {
        forget_contents(*target.record);  // something the record did not know is there
    }
    return error;
}

int dos_open(const std::string& path, OpenMode mode, int& handle) {
    file_fault({DosFileOp::Open, -1, path, 0});
    DosTarget target;
    if (int error = resolve_dos_existing(path, target)) return error;
    if (int error = usable_entry(target, false)) return error;
    const bool writing = mode != OpenMode::Read;
    if (writing && lacks_write_permission(target.entry()->info)) return DOS_ACCESS_DENIED;
    const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
    return open_into_handle(target.host_path(), flags, mode != OpenMode::Write, writing, handle);
}

int dos_close(int handle) {
    const DosFault fault = file_fault({DosFileOp::Close, handle, {}, 0}, false);
    OpenFile* file = file_of(handle);
    if (!file) return DOS_BAD_HANDLE;
    const int fd = file->fd;
    *file = OpenFile{};
    const int closed = ::close(fd);
    if (fault.kind == DosFault::IoError) dos_critical_error(CRITICAL_GENERAL_FAILURE);
    if (closed != 0 && errno != EINTR) {
        // The host could not write the data out: DOS saw this as a device fault.
        const bool no_space = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
        dos_critical_error(no_space ? CRITICAL_WRITE_FAULT : CRITICAL_GENERAL_FAILURE);
    }
    return DOS_OK;
}

int adopt_into_handle(int fd, int& handle) {
    const int slot = free_handle();
    if (slot < 0) {
        (void)::close(fd);  // refused before anything went through it
        return DOS_TOO_MANY_HANDLES;
    }
    dos_state.handles[static_cast<std::size_t>(slot)] = OpenFile{fd, true, true};
    handle = slot;
    return DOS_OK;
}

void close_handle_quietly(int handle) {
    if (OpenFile* file = file_of(handle)) {
        (void)::close(file->fd);  // quietly, as the name says: the caller is already failing
        *file = OpenFile{};
    }
}

int dos_read(int handle, void* buffer, unsigned count, unsigned& got) {
    got = 0;
    file_fault({DosFileOp::Read, handle, {}, count});
    OpenFile* file = file_of(handle);
    if (!file) return DOS_BAD_HANDLE;
    if (!file->readable) return DOS_ACCESS_DENIED;
    auto* bytes = static_cast<char*>(buffer);
    while (got < count) {
        const ssize_t n = ::read(file->fd, bytes + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return dos_error_from_errno(errno);
        if (n == 0) break;
        got += static_cast<unsigned>(n);
    }
    return DOS_OK;
}

int dos_write(int handle, const void* buffer, unsigned count, unsigned& written) {
    written = 0;
    const DosFault fault = file_fault({DosFileOp::Write, handle, {}, count});
    OpenFile* file = file_of(handle);
    if (!file) return DOS_BAD_HANDLE;
    if (!file->writable) return DOS_ACCESS_DENIED;
    const auto* bytes = static_cast<const char*>(buffer);
    // A short write lets only the first bytes through, as a disk that fills.
    if (fault.kind == DosFault::ShortWrite && fault.written < count) count = fault.written;
    while (written < count) {
        const ssize_t n = ::write(file->fd, bytes + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        // A full disk is a short write: the caller compares the count.
        if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
        if (n < 0) return dos_error_from_errno(errno);
        if (n == 0) break;
        written += static_cast<unsigned>(n);
    }
    return DOS_OK;
}

int dos_delete(const std::string& path) {
    file_fault({DosFileOp::Delete, -1, path, 0});
    DosTarget target;
    if (int error = resolve_dos_target(path, target)) return error;
    if (int error = usable_entry(target, false)) return error;
    // DOS refuses to delete a read-only file, whatever the directory allows.
    if (lacks_write_permission(target.entry()->info)) return DOS_ACCESS_DENIED;
    if (::unlink(target.host_path().c_str()) != 0) {
        forget_contents(*target.record);
        return dos_error_from_errno(errno);
    }
    note_entry_removed(*target.record, target.entry()->host_name);
    // An erase writes the directory too: a temporary file a dead program
    // left there goes now (once an operation).
    host::remove_dead_temporaries(target.host_path().parent_path());
    return DOS_OK;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        close_handle_quietly(handle_);
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

DosFile::~DosFile() { close_handle_quietly(handle_); }

int DosFile::close() {
    const int handle = handle_;
    handle_ = -1;
    return dos_close(handle);
}

}  // namespace vk::host
