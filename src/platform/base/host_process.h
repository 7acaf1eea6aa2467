// Child programs of the DOS layer (execute, the printer command).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vk::host {

struct ChildProgram {
    std::string path;                      // the host program to run
    std::vector<std::string> args;         // argv, argv[0] first
    std::vector<std::string> environment;  // "NAME=value" strings
    std::string working_dir;               // empty: the process's own
    int stdin_fd = -1;                     // -1: inherited
    bool quiet = false;                    // standard output and error to /dev/null
};

// Starts the program with its environment and default signal handling.
// Returns its pid, or -1 with error set to the errno of the failed start (the
// exec itself included).
pid_t start_child(const ChildProgram& program, int& error);
// Waits for the child; returns its wait status.
int wait_child(pid_t pid);

// Ignores one signal for the life of the object, then puts back what was.
class SignalIgnored {
public:
    explicit SignalIgnored(int signal);
    ~SignalIgnored();
    SignalIgnored(const SignalIgnored&) = delete;
    SignalIgnored& operator=(const SignalIgnored&) = delete;

private:
    int signal_;
    struct sigaction old_ {};
};

// The directories searched when the environment has no PATH.
constexpr const char* DEFAULT_PROGRAM_PATH = "/usr/local/bin:/usr/bin:/bin";

// The program a name stands for: the name itself when it holds a slash,
// else the first executable file of that name in the directories of
// search_path (a PATH value, ":"-separated).
std::optional<std::string> find_program(const std::string& name, const std::string& search_path);

}  // namespace vk::host
