// Replacing a file whole: the new bytes go to a temporary file of a unique
// name beside the file they replace, and one rename puts that file in the old
// one's place, so the old file stays as it was until the new one is complete.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/dos.h"
#include "platform/dos_errors.h"
#include "platform/dos_listing.h"
#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/dos_state.h"

namespace vk::host {

namespace {

// Temporary names are tried from VK000001.$$$ on; a name an entry has in any
// case is passed over.
constexpr unsigned TEMPORARY_NAMES = 999999;

std::string in_directory(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '\\' || directory.back() == '/' ||
        directory.back() == ':') {
        return directory + name;
    }
    return directory + "\\" + name;
}

bool host_entry_exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The replacement takes over the old file's permission bits and, where the
// host lets it, its owner; failing that it keeps those it was created with.
void take_over_attributes(const std::filesystem::path& replacement, const struct stat& old) {
    (void)::chmod(replacement.c_str(), old.st_mode & 07777);
    struct stat now {};
    if (::stat(replacement.c_str(), &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        (void)::chown(replacement.c_str(), old.st_uid, old.st_gid);
    }
}

// dos_create_temporary, also giving the host path of the file it made (known
// before the create, so that nothing is left to look up once it exists).
int create_temporary(const std::string& directory, std::string& path, std::filesystem::path& host_path,
                     int& handle) {
    for (unsigned number = 1; number <= TEMPORARY_NAMES; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "VK%06u.$$$", number);
        const std::string candidate = in_directory(directory, name);
        const auto host = dos_host_path(candidate);
        if (host && host_entry_exists(*host)) continue;
        // No host path: no such directory or drive, which the create reports.
        path = candidate;
        const int status = dos_create(candidate, handle);
        if (status == DOS_OK && host) host_path = *host;
        return status;
    }
    return DOS_ACCESS_DENIED;
}

}  // namespace

int dos_create_temporary(const std::string& directory, std::string& path, int& handle) {
    std::filesystem::path host_path;
    return create_temporary(directory, path, host_path, handle);
}

int dos_replace(const std::string& temporary, const std::string& target) {
    file_fault({DosFileOp::Rename, -1, temporary, 0});
    DosPathParts from_parts, to_parts;
    if (int error = parse_dos_path(temporary, from_parts)) return error;
    if (int error = parse_dos_path(target, to_parts)) return error;
    if (from_parts.drive != to_parts.drive) return DOS_NOT_SAME_DEVICE;
    if (to_parts.parts.empty()) return DOS_ACCESS_DENIED;

    const auto from_host = dos_host_path(temporary);
    struct stat source {};
    if (!from_host || ::lstat(from_host->c_str(), &source) != 0 || !S_ISREG(source.st_mode)) {
        return DOS_FILE_NOT_FOUND;
    }
    auto to_host = dos_host_path(target);
    if (!to_host) {
        // No such directory, or an entry no file service may touch.
        DosLocation directory;
        if (int error = resolve_directory_parts(to_parts, to_parts.parts.size() - 1, directory)) return error;
        return DOS_ACCESS_DENIED;
    }
    struct stat old {};
    if (::lstat(to_host->c_str(), &old) == 0) {
        // A link inside the drive stands for its file: that file is replaced
        // and the link keeps pointing at it.
        if (S_ISLNK(old.st_mode)) {
            std::error_code error;
            const auto linked = std::filesystem::canonical(*to_host, error);
            if (error || ::stat(linked.c_str(), &old) != 0) return DOS_ACCESS_DENIED;
            to_host = linked;
        }
        if (!S_ISREG(old.st_mode) || lacks_write_permission(old)) return DOS_ACCESS_DENIED;
        take_over_attributes(*from_host, old);
    } else if (!is_dos_83_name(to_parts.parts.back())) {
        return DOS_ACCESS_DENIED;
    }
    if (::rename(from_host->c_str(), to_host->c_str()) != 0) return dos_error_from_errno(errno);
    return DOS_OK;
}

DosTemporaryFile::~DosTemporaryFile() {
    file_ = DosFile{};  // closes it without reporting anything
    if (!host_path_.empty()) (void)::unlink(host_path_.c_str());  // a temporary never put in place
}

int DosTemporaryFile::create(const std::string& directory) {
    int handle = -1;
    if (int error = create_temporary(directory, path_, host_path_, handle)) return error;
    file_ = DosFile(handle);
    return DOS_OK;
}

int DosTemporaryFile::replace(const std::string& target) {
    const int status = dos_replace(path_, target);
    if (status == DOS_OK) host_path_.clear();
    return status;
}

}  // namespace vk::host
