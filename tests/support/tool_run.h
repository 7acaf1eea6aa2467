// Runs another program through the shell and keeps what it prints: the peer
// tools the tests compare our images with.
#pragma once

#include <string>
#include <vector>

namespace vk::test {

struct ToolRun {
    int status;          // the exit status, -1 when it did not exit
    std::string output;  // standard output and standard error
};

// prefix (a shell word or two, "" for none), program and the arguments, each
// quoted for the shell.
ToolRun run_tool(const std::string& prefix, const std::string& program, const std::vector<std::string>& args);

}  // namespace vk::test
