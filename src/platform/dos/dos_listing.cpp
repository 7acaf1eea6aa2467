#include "platform/dos/dos_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/base/dos_replace.h"
#include "platform/base/host_permissions.h"
#include "platform/dos/dos_errors.h"

namespace vk::host {

namespace {

EntryKind kind_of_mode(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::File;
    if (S_ISDIR(mode)) return EntryKind::Directory;
    return EntryKind::Unusable;
}

EntryKind link_target_kind(const std::filesystem::path& path, const std::filesystem::path& root, struct stat& info) {
    std::error_code ec;
    const auto target = std::filesystem::canonical(path, ec);
    if (ec || !is_within_root(target, root)) return EntryKind::Unusable;
    if (::stat(target.c_str(), &info) != 0) return EntryKind::Unusable;
    return kind_of_mode(info.st_mode);
}

}  // namespace

bool is_within_root(const std::filesystem::path& canonical, const std::filesystem::path& root) {
    auto p = canonical.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the empty last element of a root ending in '/'
        if (p == canonical.end() || *p != *r) return false;
    }
    return true;
}

EntryKind host_entry_kind(const std::filesystem::path& path, const std::filesystem::path& root, struct stat& info) {
    if (::lstat(path.c_str(), &info) != 0) return EntryKind::Unusable;
    if (S_ISLNK(info.st_mode)) return link_target_kind(path, root, info);
    return kind_of_mode(info.st_mode);
}

bool learn_entry(const std::filesystem::path& dir, const std::filesystem::path& root, HostEntry& entry) {
    const auto path = dir / entry.host_name;
    if (::lstat(path.c_str(), &entry.info) != 0) {
        entry.kind = EntryKind::Unusable;
        return errno != ENOENT;
    }
    entry.kind =
        S_ISLNK(entry.info.st_mode) ? link_target_kind(path, root, entry.info) : kind_of_mode(entry.info.st_mode);
    return true;
}

namespace {

// Calls visit(fd, name) for every entry of dir but "." and "..". Returns 0,
// 3 when dir is missing or not a directory, 5 when it cannot be read.
template <typename Visit>
int visit_host_directory(const std::filesystem::path& dir, const Visit& visit) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return DOS_PATH_NOT_FOUND;
        return dos_error_from_errno(errno);
    }
    std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(fd), ::closedir);
    if (!stream) {
        (void)::close(fd);  // a directory opened only to be read
        return dos_error_from_errno(errno);
    }
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(stream.get());
        if (!item) {
            if (errno != 0) return dos_error_from_errno(errno);
            return DOS_OK;
        }
        const char* name = item->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        visit(fd, name);
    }
}

}  // namespace

int read_host_names(const std::filesystem::path& dir, std::vector<std::string>& names) {
    names.clear();
    return visit_host_directory(dir, [&](int, const char* name) { names.emplace_back(name); });
}

int visit_host_names(const std::filesystem::path& dir, const std::function<void(const char* name)>& visit) {
    return visit_host_directory(dir, [&](int, const char* name) { visit(name); });
}

}  // namespace vk::host
