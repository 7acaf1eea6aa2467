#include "platform/base/host_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vk::host {

std::string joined_path(std::string_view dir, std::string_view name) {
    if (dir.empty() || is_absolute_path(name)) return std::string(name);
    std::string joined(dir);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::string parent_path(std::string_view path) {
    const std::size_t last = path.find_last_of('/');
    if (last == std::string_view::npos) return "";
    std::string_view parent = path.substr(0, last);
    while (!parent.empty() && parent.back() == '/') parent.remove_suffix(1);
    if (parent.empty()) return "/";  // the parent of "/b" is the root, which is its own
    return std::string(parent);
}

std::string file_name(std::string_view path) {
    const std::size_t last = path.find_last_of('/');
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string file_extension(std::string_view path) {
    const std::string name = file_name(path);
    if (name == "..") return "";
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return "";
    return name.substr(dot);
}

bool is_absolute_path(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normal_path(std::string_view path) {
    const bool absolute = is_absolute_path(path);
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = path.find('/');
        const std::string_view part = path.substr(0, end);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
        if (part.empty() || part == ".") continue;
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(part);  // ".." above the root is the root
        }
    }
    std::string normal = absolute ? "/" : "";
    for (const std::string_view part : parts) {
        if (!normal.empty() && normal.back() != '/') normal += '/';
        normal += part;
    }
    return normal.empty() ? "." : normal;
}

std::string current_directory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return "";
    return buffer;
}

std::string absolute_path(std::string_view path) {
    if (path.empty()) return "";
    if (is_absolute_path(path)) return normal_path(path);
    const std::string working = current_directory();
    if (working.empty()) return std::string(path);
    return normal_path(joined_path(working, path));
}

bool is_directory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat info_a {};
    struct stat info_b {};
    return ::stat(a.c_str(), &info_a) == 0 && ::stat(b.c_str(), &info_b) == 0 && info_a.st_dev == info_b.st_dev &&
           info_a.st_ino == info_b.st_ino;
}

int read_link(const std::string& path, std::string& target) {
    std::string text(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            target = std::move(text);
            return 0;
        }
        text.resize(text.size() * 2);  // it may have been cut: once more with room
    }
}

bool flush_directory_of(const std::string& path) {
    const std::string directory = parent_path(path);
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // A file system that cannot flush a directory (EINVAL) keeps its
        // entries as it can; nothing more is to be had.
        ok = errno == EINVAL;
        break;
    }
    (void)::close(fd);  // opened only to be flushed
    return ok;
}

int read_directory_names(const std::string& dir, std::vector<std::string>& names) {
    DIR* stream = ::opendir(dir.empty() ? "." : dir.c_str());
    if (stream == nullptr) return errno;
    int error = 0;
    for (;;) {
        errno = 0;
        const struct dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    (void)::closedir(stream);  // read only
    return error;
}

}  // namespace vk::host
