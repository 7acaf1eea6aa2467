// Runs decb (ToolShed's Disk BASIC disk tool, kept beside the clone in
// shared/tools), a peer that makes test images and reads ours back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/coco_disk.h"
#include "support/imgtool.h"

namespace vk::test {

// decb's path, or "" when it is not there.
std::string decb_path();
// decb with the arguments, under a time limit (it loops forever on some
// disks it does not understand).
ImgtoolResult run_decb(const std::vector<std::string>& args);
// decb's copy of the file name of image ("IMAGE,NAME"); fails the test
// when decb cannot read it.
Bytes decb_get(const std::filesystem::path& image, const std::string& name, const std::filesystem::path& work);
// The shared fixture name (shared/fixtures beside the clone), or "" when
// it is not there.
std::filesystem::path shared_fixture(const std::string& name);

}  // namespace vk::test
