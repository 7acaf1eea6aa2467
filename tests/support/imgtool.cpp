#include "support/imgtool.h"

#include "platform/disk/disk_operation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vk::test {

namespace {

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// Looked for on PATH, then where Debian puts games' tools.
std::string mame_tool_path(const char* tool) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(std::string(path ? path : "") + ":/usr/games");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / tool;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

std::string imgtool_path() { return mame_tool_path("imgtool"); }

ImgtoolResult run_imgtool(const std::vector<std::string>& args) { return run_mame_tool("imgtool", args); }

ImgtoolResult run_mame_tool(const char* tool, const std::vector<std::string>& args) {
    return run_program(mame_tool_path(tool), args);
}

// Another program: what it writes is seen at our next operation, so the
// running one ends.
ImgtoolResult run_program(const std::string& program, const std::vector<std::string>& args) {
    host::end_disk_operation();
    std::string command = shell_quote(program);
    for (const std::string& arg : args) command += " " + shell_quote(arg);
    command += " 2>&1";
    ImgtoolResult result{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, got);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The listing runs between two dashed lines; "N bytes free" ends the last line.
std::vector<ImgtoolEntry> imgtool_dir(const std::filesystem::path& image, long& bytes_free, const std::string& module) {
    const ImgtoolResult result = run_imgtool({"dir", module, image.string()});
    std::vector<ImgtoolEntry> entries;
    bytes_free = -1;
    std::istringstream lines(result.output);
    int dashes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("----", 0) == 0) {
            ++dashes;
            continue;
        }
        if (dashes == 1) {
            // The size, type and flag are the last three words; the name,
            // which may hold a blank ("TALK COM.BAS"), is what is before them.
            std::size_t end = line.find_last_not_of(' ');
            std::vector<std::string> last(3);
            for (int i = 2; i >= 0 && end != std::string::npos; --i) {
                const std::size_t start = line.find_last_of(' ', end);
                const std::size_t from = start == std::string::npos ? 0 : start + 1;
                last[static_cast<std::size_t>(i)] = line.substr(from, end + 1 - from);
                end = start == std::string::npos ? std::string::npos : line.find_last_not_of(' ', start);
            }
            if (end == std::string::npos || last[0].find_first_not_of("0123456789") != std::string::npos) continue;
            entries.push_back(ImgtoolEntry{line.substr(0, end + 1), std::atol(last[0].c_str()), last[1], last[2]});
        } else if (dashes == 2) {
            const std::size_t at = line.find(" bytes free");
            if (at == std::string::npos) continue;
            const std::size_t start = line.find_last_of(' ', at - 1);
            bytes_free = std::atol(line.substr(start + 1, at - start - 1).c_str());
        }
    }
    return entries;
}

}  // namespace vk::test
