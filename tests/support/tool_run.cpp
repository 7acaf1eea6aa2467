#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace vk::test {

namespace {

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ToolRun run_tool(const std::string& prefix, const std::string& program, const std::vector<std::string>& args) {
    std::string command = prefix + (prefix.empty() ? "" : " ") + shell_quote(program);
    for (const std::string& arg : args) command += " " + shell_quote(arg);
    command += " 2>&1";
    ToolRun result{-1, ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, got);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vk::test
