#include "diskcli/host_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "errors/error_state.h"

namespace vk {

namespace {

// A temporary file beside its destination, removed unless committed.
class PendingHostFile {
public:
    explicit PendingHostFile(const std::filesystem::path& destination)
        : destination_(destination), temporary_(destination.string() + ".XXXXXX") {
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ < 0) raise_program_error(PH_OPENING, PE_CANNOT_CREATE);
    }
    PendingHostFile(const PendingHostFile&) = delete;
    PendingHostFile& operator=(const PendingHostFile&) = delete;
    ~PendingHostFile() {
        // Only a file that was not committed is still open here: it is removed.
        if (fd_ >= 0) (void)::close(fd_);
        if (!committed_) (void)::unlink(temporary_.c_str());
    }

    bool write_all(const ByteVector& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += static_cast<std::size_t>(put);
        }
        return true;
    }

    // Closes the file and puts it in the destination's place; false when
    // either fails.
    bool commit() {
        const int fd = fd_;
        fd_ = -1;
        // Files are made as the user's umask says, not mkstemp's 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        if (::close(fd) != 0) return false;
        if (::rename(temporary_.c_str(), destination_.c_str()) != 0) return false;
        committed_ = true;
        return true;
    }

private:
    std::filesystem::path destination_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace

ByteVector read_host_file(const std::filesystem::path& path) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) raise_program_error(PH_OPENING, PE_FILE_NOT_FOUND);
    ByteVector bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) raise_program_error(PH_READING, PE_FILE_NOT_FOUND);
    return bytes;
}

void write_host_file(const std::filesystem::path& path, const ByteVector& bytes) {
    PendingHostFile file(path);
    if (!file.write_all(bytes)) raise_program_error(PH_WRITING, PE_DISK_FULL);
    if (!file.commit()) raise_program_error(PH_CLOSING, PE_CANNOT_CREATE);
}

}  // namespace vk
