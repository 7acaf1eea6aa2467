// Runs ToolShed's decb, a Disk BASIC disk tool none of us wrote, from the
// shared tools beside the clone, to make test images and read ours back.
#pragma once

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace vk::test {

// decb's path, or "" when it is not there.
std::string decb_path();

// decb with the arguments under a timeout: decb loops forever on some disks.
ToolRun run_decb(const std::vector<std::string>& args);

}  // namespace vk::test
