// Replacing a file whole on an MS-DOS drive: the DOS paths of the platform's
// one temporary-file-then-rename (dos_replace.h).
#include "platform/base/dos_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_listing.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

namespace {

std::string in_directory(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '\\' || directory.back() == '/' || directory.back() == ':') {
        return directory + name;
    }
    return directory + "\\" + name;
}

// Puts the closed host file from (on drive from_drive) in the place of the
// DOS path target, as dos_replace says.
int replace_target(const std::filesystem::path& from_host, int from_drive, const std::string& target) {
    DosPathParts to_parts;
    if (int error = parse_dos_path(target, to_parts)) return error;
    if (from_drive != to_parts.drive) return DOS_NOT_SAME_DEVICE;
    if (to_parts.parts.empty()) return DOS_ACCESS_DENIED;
    auto to_host = dos_host_path(target);
    if (!to_host) {
        // No such directory, or an entry no file service may touch.
        DosLocation directory;
        if (int error = resolve_directory_parts(to_parts, to_parts.parts.size() - 1, directory)) return error;
        return DOS_ACCESS_DENIED;
    }
    struct stat old {};
    const bool existed = ::lstat(to_host->c_str(), &old) == 0;
    if (existed) {
        // A link inside the drive stands for its file: that file is replaced
        // and the link keeps pointing at it.
        if (S_ISLNK(old.st_mode)) {
            std::error_code error;
            const auto linked = std::filesystem::canonical(*to_host, error);
            if (error || ::stat(linked.c_str(), &old) != 0) return DOS_ACCESS_DENIED;
            to_host = linked;
        }
        if (!S_ISREG(old.st_mode) || lacks_write_permission(old)) return DOS_ACCESS_DENIED;
    } else if (!is_dos_83_name(to_parts.parts.back())) {
        return DOS_ACCESS_DENIED;
    }
    // A write to this directory: what a stopped program left there goes.
    remove_dead_temporaries(to_host->parent_path());
    if (int error = commit_replacement(from_host, *to_host, existed ? &old : nullptr)) {
        return dos_error_from_errno(error);
    }
    return DOS_OK;
}

}  // namespace

int dos_replace(const std::string& temporary, const std::string& target) {
    file_fault({DosFileOp::Rename, -1, temporary, 0});
    DosPathParts from_parts;
    if (int error = parse_dos_path(temporary, from_parts)) return error;
    const auto from_host = dos_host_path(temporary);
    struct stat source {};
    if (!from_host || ::lstat(from_host->c_str(), &source) != 0 || !S_ISREG(source.st_mode)) {
        return DOS_FILE_NOT_FOUND;
    }
    return replace_target(*from_host, from_parts.drive, target);
}

DosTemporaryFile::~DosTemporaryFile() {
    file_ = DosFile{};  // closes it without reporting anything; host_ removes it
}

int DosTemporaryFile::create(const std::string& directory) {
    DosPathParts parts;
    if (int error = parse_dos_path(in_directory(directory, "X"), parts)) return error;
    path_ = in_directory(directory, HostTemporary::next_name());
    file_fault({DosFileOp::Create, -1, path_, 0});
    DosLocation location;
    if (int error = resolve_directory_parts(parts, parts.parts.size() - 1, location)) return error;
    if (int error = host_.create(location.host_path())) return dos_error_from_errno(error);
    drive_ = parts.drive;
    int handle = -1;
    if (int error = adopt_into_handle(host_.release_fd(), handle)) return error;
    file_ = DosFile(handle);
    return DOS_OK;
}

int DosTemporaryFile::replace(const std::string& target) {
    file_fault({DosFileOp::Rename, -1, path_, 0});
    const int status = replace_target(host_.path(), drive_, target);
    if (status == DOS_OK) host_.kept();
    return status;
}

}  // namespace vk::host
