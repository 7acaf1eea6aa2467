// Runs a program in a detached tmux session of its own (a private tmux
// server), 80 x 25, and reads back what the terminal shows.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vk::test {

class ShellPane {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Whether tmux can be run here.
    static bool available();

    // Starts command (run by /bin/sh) in directory with the extra environment.
    ShellPane(const std::string& command, const Environment& environment,
                const std::filesystem::path& directory);
    ~ShellPane();
    ShellPane(const ShellPane&) = delete;
    ShellPane& operator=(const ShellPane&) = delete;

    // Types text as it stands.
    void type(const std::string& text);
    // Sends one tmux key name ("Enter", "Escape", "Right").
    void key(const std::string& name);
    // The visible screen, one line per row.
    std::string capture() const;
    // Waits until the screen shows text; false when the program ended or the
    // text has not come within the allowance (generous: this is a readiness
    // check, not a timing test).
    bool wait_for(const std::string& text, int seconds = 20) const;
    // Whether the session's program is still running.
    bool running() const;

private:
    std::string tmux(const std::string& arguments) const;
    std::string socket_;
};

}  // namespace vk::test
