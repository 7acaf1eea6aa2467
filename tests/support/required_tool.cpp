#include "support/required_tool.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace vk::test {

bool tools_required() {
    const char* value = std::getenv("VESKAROT_REQUIRE_TOOLS");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

std::string missing_tool_message(const std::string& tool) {
    if (tools_required()) return tool + " is not installed, and VESKAROT_REQUIRE_TOOLS asks for every tool";
    return tool + " is not installed, so this check does not run";
}

bool tool_side_runs(bool present, const std::string& tool) {
    if (present) return true;
    if (tools_required()) {
        ADD_FAILURE() << missing_tool_message(tool);
    } else {
        std::cerr << tool << " is not installed: its side of the check is left out\n";
    }
    return false;
}

}  // namespace vk::test
