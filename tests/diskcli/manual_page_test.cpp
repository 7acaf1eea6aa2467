// The manual page: groff reads it without a warning, and it describes every
// command the program has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "diskcli/disk_command.h"
#include "support/coco_disk.h"
#include "support/required_tool.h"

namespace vk::test {
namespace {

const std::filesystem::path MANUAL = std::filesystem::path(VESKAROT_SOURCE_DIR) / "man/veskarot-disk.1";

TEST(ManualPage, GroffReadsItWithoutAWarning) {
    REQUIRE_TOOL(std::system("command -v groff >/dev/null 2>&1") == 0, "groff");
    const std::string command = "groff -ww -man -Tutf8 '" + MANUAL.string() + "' 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string warnings;
    char chunk[512];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) warnings.append(chunk, got);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(warnings, "");
}

TEST(ManualPage, DescribesEveryCommand) {
    const Bytes page = read_file(MANUAL);
    const std::string text(page.begin(), page.end());
    for (const DiskCommand& command : disk_commands()) {
        EXPECT_NE(text.find(std::string(".BI ") + command.name + " "), std::string::npos) << command.name;
    }
}

}  // namespace
}  // namespace vk::test
