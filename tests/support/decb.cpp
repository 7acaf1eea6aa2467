#include "support/decb.h"

#include <unistd.h>

#include <filesystem>

namespace vk::test {

std::string decb_path() {
    const std::filesystem::path path = std::filesystem::path(VESKAROT_SOURCE_DIR) / "../shared/tools/decb";
    return ::access(path.c_str(), X_OK) == 0 ? path.lexically_normal().string() : "";
}

ToolRun run_decb(const std::vector<std::string>& args) { return run_tool("timeout 30", decb_path(), args); }

}  // namespace vk::test
