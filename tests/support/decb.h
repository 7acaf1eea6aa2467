// Runs decb (ToolShed's Disk BASIC disk tool, none of us wrote it), kept
// beside the clone in ../shared/tools, to read images as Disk BASIC does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/coco_disk.h"

namespace vk::test {

// decb's path, or "" when it is not there.
std::string decb_path();

// The bytes decb copies out of the file name of image, or nothing when it
// fails (it runs under a timeout: it loops forever on some disks).
std::optional<Bytes> decb_get(const std::filesystem::path& image, const std::string& name);

}  // namespace vk::test
