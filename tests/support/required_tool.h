// Tests that need another program (imgtool, tmux, groff ...) skip when it is
// missing, so that the suite runs on a machine without it. Where every tool
// is meant to be there (CI sets VESKAROT_REQUIRE_TOOLS=1), a missing tool is
// a failure instead, naming the tool, so that no check goes quietly unrun.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/imgtool.h"

namespace vk::test {

// True when VESKAROT_REQUIRE_TOOLS is set to anything but "" or "0".
bool tools_required();

// What a test without the tool says: why it skipped, or why it failed.
std::string missing_tool_message(const std::string& tool);

// For a test that runs on without the tool and leaves out only the tool's
// side of its check: whether that side runs (present). Without the tool,
// the test fails naming it when every tool is required, and otherwise says
// on standard error what it leaves out.
bool tool_side_runs(bool present, const std::string& tool);

}  // namespace vk::test

// Ends the test unless `present`: a skip naming the tool, or a failure when
// every tool is required. A statement, usable in a test body or SetUp.
#define REQUIRE_TOOL(present, tool)                                                         \
    do {                                                                                    \
        if (present) break;                                                                 \
        if (::vk::test::tools_required()) FAIL() << ::vk::test::missing_tool_message(tool); \
        GTEST_SKIP() << ::vk::test::missing_tool_message(tool);                             \
    } while (false)

// The same for imgtool, which most of these tests need.
#define REQUIRE_IMGTOOL() REQUIRE_TOOL(!::vk::test::imgtool_path().empty(), "imgtool (Debian's mame-tools)")
