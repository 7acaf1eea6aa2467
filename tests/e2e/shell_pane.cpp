#include "e2e/shell_pane.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace vk::test {

namespace {

// The shell's single-quoted form of text.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string run_and_read(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    ::pclose(pipe);
    return output;
}

}  // namespace

bool ShellPane::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

ShellPane::ShellPane(const std::string& command, const Environment& environment,
                         const std::filesystem::path& directory)
    : socket_("veskarot-e2e-" + std::to_string(::getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
    std::string env;
    for (const auto& [name, value] : environment) env += name + "=" + quoted(value) + " ";
    const std::string inner = "cd " + quoted(directory.string()) + " && exec env " + env + command;
    // The pane stays after the program ends, so that its last screen can be read.
    const std::string started =
        tmux("start-server \\; set-option -g remain-on-exit on \\; new-session -d -x 80 -y 25 -s e2e " +
             quoted("/bin/sh -c " + quoted(inner)) + " && echo started");
    if (started.find("started") == std::string::npos) throw std::runtime_error("tmux did not start");
}

ShellPane::~ShellPane() { tmux("kill-server"); }

std::string ShellPane::tmux(const std::string& arguments) const {
    return run_and_read("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

void ShellPane::type(const std::string& text) { tmux("send-keys -t e2e -l " + quoted(text)); }

void ShellPane::key(const std::string& name) { tmux("send-keys -t e2e " + name); }

std::string ShellPane::capture() const { return tmux("capture-pane -p -t e2e"); }

bool ShellPane::wait_for(const std::string& text, int seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (capture().find(text) != std::string::npos) return true;
        if (!running()) return capture().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool ShellPane::running() const {
    return tmux("display-message -p -t e2e '#{pane_dead}'").find('0') != std::string::npos;
}

}  // namespace vk::test
