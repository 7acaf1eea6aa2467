// The manual page: groff reads it without a warning, and it describes every
// command the program has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "diskcli/disk_command.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

const std::filesystem::path MANUAL = std::filesystem::path(VESKAROT_SOURCE_DIR) / "man/veskarot-disk.1";

TEST(ManualPage, GroffReadsItWithoutAWarning) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    const std::string command = "groff -ww -man -Tutf8 '" + MANUAL.string() + "' 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string warnings;
    char chunk[512];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) warnings.append(chunk, got);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(warnings, "");
}

// In roff a "-" is written "\-".
std::string roff(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(ManualPage, DescribesEveryCommandAndOption) {
    const Bytes page = read_file(MANUAL);
    const std::string text(page.begin(), page.end());
    const Bytes readme_bytes = read_file(std::filesystem::path(VESKAROT_SOURCE_DIR) / "README.md");
    const std::string readme(readme_bytes.begin(), readme_bytes.end());
    for (const DiskCommand& command : disk_commands()) {
        EXPECT_NE(text.find(std::string(".BI ") + command.name + " "), std::string::npos) << command.name;
        EXPECT_NE(readme.find(std::string("veskarot-disk ") + command.name + " "), std::string::npos) << command.name;
        for (const OptionSpec& option : command.options) {
            EXPECT_NE(text.find(roff(option.name)), std::string::npos) << command.name << " " << option.name;
            EXPECT_NE(readme.find(option.name), std::string::npos) << command.name << " " << option.name;
        }
    }
    for (const char* part : {".SH \"EXIT STATUS\"", ".SH ENVIRONMENT", ".SH FILES", ".SH SIGNALS", ".SH EXAMPLES",
                             ".SH \"IMAGE FORMATS\"", "\\-\\-wait", "\\-\\-no\\-wait", "\\-\\-version"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST(ManualPage, TheFullScreenProgramsPageNamesThisOne) {
    const Bytes page = read_file(std::filesystem::path(VESKAROT_SOURCE_DIR) / "man/veskarot.1");
    const std::string text(page.begin(), page.end());
    const std::size_t see_also = text.find(".SH \"SEE ALSO\"");
    ASSERT_NE(see_also, std::string::npos);
    EXPECT_NE(text.find(".BR veskarot\\-disk (1)", see_also), std::string::npos);
}

}  // namespace
}  // namespace vk::test
