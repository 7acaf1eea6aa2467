// Temporary stand-ins for the DOS file, directory and execute services until
// the real host DOS layer lands. Paths resolve against the drive's root only
// (no current directories), names as given.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/drives.h"

namespace vk::host {

namespace {

std::map<int, int> open_files;  // DOS handle -> host descriptor
int next_handle = 5;

int dos_error_of(int error) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    default: return 5;
    }
}

std::filesystem::path resolve(const std::string& dos_path) {
    std::string rest = dos_path;
    int drive = dos_current_drive();
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = (rest[0] | 0x20) - 'a';
        rest = rest.substr(2);
    }
    for (char& c : rest) if (c == '\\') c = '/';
    while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind != DriveKind::Directory) return "/nonexistent-drive" / std::filesystem::path(rest);
    return mount.path / rest;
}

int descriptor(int handle) {
    const auto it = open_files.find(handle);
    return it == open_files.end() ? -1 : it->second;
}

int add_handle(int fd, int& handle) {
    handle = next_handle++;
    open_files[handle] = fd;
    return 0;
}

}  // namespace

int dos_create(const std::string& path, int& handle) {
    const int fd = ::open(resolve(path).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return dos_error_of(errno);
    return add_handle(fd, handle);
}

int dos_open(const std::string& path, OpenMode mode, int& handle) {
    if (std::filesystem::is_directory(resolve(path))) return 5;
    const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
    const int fd = ::open(resolve(path).c_str(), flags);
    if (fd < 0) return dos_error_of(errno);
    return add_handle(fd, handle);
}

int dos_close(int handle) {
    const int fd = descriptor(handle);
    if (fd < 0) return 6;
    open_files.erase(handle);
    return ::close(fd) == 0 ? 0 : 5;
}

int dos_read(int handle, void* buffer, unsigned count, unsigned& got) {
    got = 0;
    const int fd = descriptor(handle);
    if (fd < 0) return 6;
    const ssize_t n = ::read(fd, buffer, count);
    if (n < 0) return 5;
    got = static_cast<unsigned>(n);
    return 0;
}

int dos_write(int handle, const void* buffer, unsigned count, unsigned& written) {
    written = 0;
    const int fd = descriptor(handle);
    if (fd < 0) return 6;
    const ssize_t n = ::write(fd, buffer, count);
    if (n < 0) return errno == ENOSPC ? 0 : 5;
    written = static_cast<unsigned>(n);
    return 0;
}

int dos_delete(const std::string& path) {
    const auto host = resolve(path);
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) return dos_error_of(errno);
    if ((info.st_mode & S_IWUSR) == 0) return 5;  // read-only
    return ::unlink(host.c_str()) == 0 ? 0 : dos_error_of(errno);
}

int dos_rename(const std::string& from, const std::string& to) {
    const auto target = resolve(to);
    if (std::filesystem::exists(target)) return 5;
    return std::rename(resolve(from).c_str(), target.c_str()) == 0 ? 0 : dos_error_of(errno);
}

int dos_change_directory(const std::string& path) {
    return std::filesystem::is_directory(resolve(path)) ? 0 : 3;
}

int dos_exec(const std::string& program) {
    console().suspend();
    const int status = std::system(program.c_str());
    console().resume();
    return status == -1 ? 8 : 0;
}

int open_handle_count() { return static_cast<int>(open_files.size()); }

std::optional<std::filesystem::path> dos_host_path(const std::string& dos_path) {
    return resolve(dos_path);
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

DosFile::~DosFile() { close(); }

int DosFile::close() {
    if (handle_ < 0) return 0;
    const int status = dos_close(handle_);
    handle_ = -1;
    return status;
}

}  // namespace vk::host
