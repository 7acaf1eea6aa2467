#include "platform/base/host_permissions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace vk::host {

namespace {

bool user_in_group(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    }
    return false;
}

}  // namespace

bool lacks_write_permission(const struct stat& info) {
    const uid_t user = ::geteuid();
    if (user == 0 || user == info.st_uid) return (info.st_mode & S_IWUSR) == 0;
    if (user_in_group(info.st_gid)) return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

}  // namespace vk::host
