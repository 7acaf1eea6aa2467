// Runs imgtool and floptool (Debian's mame-tools), COCO disk tools none of
// us wrote, to cross-check our images.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

// The path of a tool of mame-tools ("imgtool", "floptool"), or "" when it
// is not installed.
std::string mame_tool_path(const char* tool);
std::string imgtool_path();

struct ImgtoolResult {
    int status;
    std::string output;  // standard output and standard error
};

// The tool with the arguments (each quoted for the shell).
ImgtoolResult run_mame_tool(const char* tool, const std::vector<std::string>& args);
ImgtoolResult run_imgtool(const std::vector<std::string>& args);
// Any program with the arguments, the same way.
ImgtoolResult run_program(const std::string& program, const std::vector<std::string>& args);

struct ImgtoolEntry {
    std::string name;
    long size;
    std::string type;   // file type number as imgtool shows it
    std::string ascii;  // "A" or "B"
};

// The listing of `imgtool dir MODULE image`, and its bytes free.
std::vector<ImgtoolEntry> imgtool_dir(const std::filesystem::path& image, long& bytes_free,
                                      const std::string& module = "coco_jvc_rsdos");

}  // namespace vk::test
