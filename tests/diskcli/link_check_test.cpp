// veskarot-disk is built beside the full-screen program, not on it: its
// binary holds none of the screens, menus, browser or printer, and it loads
// no terminal library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vk::test {
namespace {

// What command prints on its standard output.
std::string output_of(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char block[4096];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, pipe)) > 0) text.append(block, n);
    ::pclose(pipe);
    return text;
}

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DiskToolLink, HoldsNoFullScreenCode) {
    if (!have("nm")) GTEST_SKIP() << "nm (binutils) is not installed";
    const std::string symbols = output_of(std::string("nm -C ") + VESKAROT_DISK_BINARY);
    ASSERT_NE(symbols.find("vk::disk_main"), std::string::npos) << "nm read no symbols";
    // The full-screen program holds each name looked for, so none is a name
    // that no binary could hold.
    const std::string program = output_of(std::string("nm -C ") + VESKAROT_BINARY);
    // One function of each part of the full-screen program.
    const char* full_screen[] = {
        "vk::browse_coco",       "vk::browse_msdos",     "vk::menu_run",
        "vk::draw_main_screen",  "vk::window_open",      "vk::key_read",
        "vk::show_message",      "vk::store_append",     "vk::print_file",
        "vk::host::dos_printer", "vk::host::bios_write", "vk::host::console",
        "vk::host::dos_exec",    "vk::primary_loop",     "vk::reset_program_state",
    };
    for (const char* name : full_screen) {
        EXPECT_NE(program.find(name), std::string::npos) << name;
        EXPECT_EQ(symbols.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(symbols.find("initscr"), std::string::npos);
}

// The layers the tool stands on keep host paths as text: std::filesystem,
// which the full-screen program uses, would be a sixth of the tool where
// the C++ runtime is linked into it. Not one of its functions is called.
TEST(DiskToolLink, UsesNoStdFilesystem) {
    if (!have("nm")) GTEST_SKIP() << "nm (binutils) is not installed";
    const std::string symbols = output_of(std::string("nm -C ") + VESKAROT_DISK_BINARY);
    ASSERT_NE(symbols.find("vk::disk_main"), std::string::npos) << "nm read no symbols";
    const std::string program = output_of(std::string("nm -C ") + VESKAROT_BINARY);
    EXPECT_NE(program.find("std::filesystem::"), std::string::npos);
    const std::size_t at = symbols.find("std::filesystem::");
    EXPECT_EQ(at, std::string::npos) << symbols.substr(symbols.rfind('\n', at) + 1, 200);
}

TEST(DiskToolLink, LoadsNoTerminalLibrary) {
    if (!have("readelf")) GTEST_SKIP() << "readelf (binutils) is not installed";
    const std::string dynamic = output_of(std::string("readelf -d ") + VESKAROT_DISK_BINARY);
    ASSERT_NE(dynamic.find("NEEDED"), std::string::npos) << "readelf read no dynamic section";
    EXPECT_EQ(dynamic.find("curses"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("tinfo"), std::string::npos) << dynamic;
}

}  // namespace
}  // namespace vk::test
