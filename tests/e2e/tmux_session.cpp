#include "e2e/tmux_session.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace vk::test {

namespace {

constexpr auto WAIT_LIMIT = std::chrono::seconds(20);
constexpr auto WAIT_STEP = std::chrono::milliseconds(50);

}  // namespace

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

std::string run_shell(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

bool TmuxSession::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(int cols, int rows, const std::string& command, const std::filesystem::path& directory) {
    static int sessions = 0;
    socket_ = "veskarot-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c " +
         shell_quote(directory.string()) + " " + shell_quote(command));
}

TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& arguments) const {
    return run_shell("tmux -L " + shell_quote(socket_) + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::vector<std::string> TmuxSession::screen() const {
    std::vector<std::string> rows;
    std::istringstream text(tmux("capture-pane -p"));
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    return rows;
}

std::string TmuxSession::screen_text() const {
    std::string text;
    for (const std::string& row : screen()) text += row + "\n";
    return text;
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) const {
    std::string arguments = "send-keys";
    for (const std::string& key : keys) arguments += " " + shell_quote(key);
    tmux(arguments);
}

bool TmuxSession::wait_for(const std::function<bool(const std::vector<std::string>&)>& done) const {
    auto limit = std::chrono::steady_clock::now() + WAIT_LIMIT;
    while (std::chrono::steady_clock::now() < limit) {
        if (done(screen())) return true;
        std::this_thread::sleep_for(WAIT_STEP);
    }
    return done(screen());
}

bool TmuxSession::wait_for_text(const std::string& text) const {
    return wait_for([&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
            if (row.find(text) != std::string::npos) return true;
        return false;
    });
}

int TmuxSession::program_pid() const {
    std::string shell = tmux("display-message -p '#{pane_pid}'");
    int shell_pid = std::atoi(shell.c_str());
    std::ifstream children("/proc/" + std::to_string(shell_pid) + "/task/" + std::to_string(shell_pid) + "/children");
    int child = 0;
    children >> child;
    return child;
}

}  // namespace vk::test
