#include "support/tmpfs_mount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vk::test {

TmpfsMount::TmpfsMount(const std::string& size) : path_(dir_.path()) { mount_at(size); }

TmpfsMount::TmpfsMount(const std::string& size, const std::filesystem::path& at) : path_(at) { mount_at(size); }

void TmpfsMount::mount_at(const std::string& size) {
    if (geteuid() != 0) {
        why_not_ = "mounting a tmpfs needs root";
        return;
    }
    const std::string options = "size=" + size + ",mode=0777";
    if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why_not_ = std::string("mount failed: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

TmpfsMount::~TmpfsMount() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

bool TmpfsMount::remount_read_only() {
    return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace vk::test
