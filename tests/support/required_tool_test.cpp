// A missing tool skips its test on a developer's machine and fails it where
// every tool is required, naming the tool either way.
#include "support/required_tool.h"

#include <gtest/gtest-spi.h>

#include "support/environment_variable.h"

namespace vk::test {
namespace {

void needs_a_missing_tool() { REQUIRE_TOOL(false, "frobtool"); }

TEST(RequiredTool, AMissingToolFailsNamingItWhenEveryToolIsRequired) {
    EnvironmentVariable required("VESKAROT_REQUIRE_TOOLS", "1");
    EXPECT_FATAL_FAILURE(needs_a_missing_tool(), "frobtool is not installed, and VESKAROT_REQUIRE_TOOLS");
}

TEST(RequiredTool, APresentToolLetsTheTestRunEvenWhenRequired) {
    EnvironmentVariable required("VESKAROT_REQUIRE_TOOLS", "1");
    bool ran_on = false;
    [&] {
        REQUIRE_TOOL(true, "frobtool");
        ran_on = true;
    }();
    EXPECT_TRUE(ran_on);
}

TEST(RequiredTool, AToolsSideOfACheckFailsWithoutItOnlyWhenRequired) {
    {
        EnvironmentVariable required("VESKAROT_REQUIRE_TOOLS", "1");
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(tool_side_runs(false, "frobtool")), "frobtool is not installed");
        EXPECT_TRUE(tool_side_runs(true, "frobtool"));
    }
    EnvironmentVariable not_required("VESKAROT_REQUIRE_TOOLS", nullptr);
    EXPECT_FALSE(tool_side_runs(false, "frobtool"));
}

TEST(RequiredTool, AMissingToolOnlySkipsWhenNotRequired) {
    for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
        EnvironmentVariable required("VESKAROT_REQUIRE_TOOLS", value);
        EXPECT_FALSE(tools_required()) << (value ? value : "(unset)");
        EXPECT_EQ(missing_tool_message("frobtool"), "frobtool is not installed, so this check does not run");
    }
}

}  // namespace
}  // namespace vk::test
