// A detached tmux session running one command in a pane of a given size: the
// end-to-end tests start the real program in it, read its screen and type.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vk::test {

// Quotes text for the POSIX shell.
std::string shell_quote(const std::string& text);
// Runs a shell command; returns its standard output.
std::string run_shell(const std::string& command);

class TmuxSession {
public:
    // Whether tmux can be run at all.
    static bool available();

    // Starts command (a shell command line) in a cols x rows pane, with
    // directory as its working directory.
    TmuxSession(int cols, int rows, const std::string& command, const std::filesystem::path& directory);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The pane's rows as text.
    std::vector<std::string> screen() const;
    std::string screen_text() const;
    // Sends tmux key names ("Escape", "Enter", "a").
    void send_keys(const std::vector<std::string>& keys) const;
    // Waits until done(screen) holds; false when it never did (after a
    // generous time, so that only a program that never gets there fails).
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& done) const;
    bool wait_for_text(const std::string& text) const;
    // The process id of the pane's first child: the program its shell runs.
    int program_pid() const;

private:
    std::string tmux(const std::string& arguments) const;
    std::string socket_;
};

}  // namespace vk::test
