// A small tmpfs mounted for one test, to meet a full or read-only file system
// for real. Mounting needs root; without it the test skips and says why.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vk::test {

class TmpfsMount {
public:
    // Mounted on a temporary directory of its own.
    explicit TmpfsMount(const std::string& size = "64k");
    // Mounted on the existing directory at (a directory inside a drive, say),
    // which is left in place afterwards.
    TmpfsMount(const std::string& size, const std::filesystem::path& at);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    const std::filesystem::path& path() const { return path_; }
    bool remount_read_only();

private:
    void mount_at(const std::string& size);

    TempDir dir_;
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_not_;
};

}  // namespace vk::test

// Skips the test when the mount could not be made.
#define REQUIRE_TMPFS(mount) \
    if (!(mount).mounted()) GTEST_SKIP() << "no tmpfs: " << (mount).why_not()
