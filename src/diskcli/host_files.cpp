#include "diskcli/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "platform/base/dos_replace.h"

namespace vk {

namespace {

// Closes a host file when it goes out of scope.
struct ReadFd {
    int fd;
    ~ReadFd() {
        if (fd >= 0) (void)::close(fd);  // a descriptor only read from
    }
};

}  // namespace

ByteVector read_host_file(const std::string& path) {
    if (path == STANDARD_STREAM) {
        bool read = false;
        ByteVector bytes = disk_in->read_all(read);
        if (!read) refuse("standard input", "cannot be read");
        return bytes;
    }
    const ReadFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) refuse_host(path, errno == EACCES ? EPERM : errno);
    ByteVector bytes;
    std::uint8_t block[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) refuse_host(path, errno);
        if (got == 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

void write_host_file(const std::string& path, const ByteVector& bytes, bool no_clobber) {
    host::HostFileWriter file;
    if (int error = file.open(path, no_clobber)) refuse_host(path, error);
    if (int error = file.write(bytes.data(), bytes.size())) refuse_host(path, error);
    if (int error = file.commit()) refuse_host(path, error);
}

ByteVector host_lines_to_coco(const ByteVector& bytes) {
    ByteVector out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out.push_back(bytes[i] == '\n' ? '\r' : bytes[i]);
    }
    return out;
}

ByteVector coco_lines_to_host(const ByteVector& bytes) {
    ByteVector out(bytes);
    for (std::uint8_t& b : out) {
        if (b == '\r') b = '\n';
    }
    return out;
}

}  // namespace vk
