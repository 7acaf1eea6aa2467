#include "platform/base/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace vk::host {

namespace {

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void run_child(const ChildProgram& program, char* const argv[], char* const envp[], int report_fd) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &default_action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    bool ok = true;
    if (ok && program.stdin_fd >= 0) ok = ::dup2(program.stdin_fd, 0) >= 0;
    if (ok && program.quiet) {
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ok = null_fd >= 0 && ::dup2(null_fd, 1) >= 0 && ::dup2(null_fd, 2) >= 0;
    }
    if (ok && !program.working_dir.empty()) ok = ::chdir(program.working_dir.c_str()) == 0;
    if (ok) ::execve(program.path.c_str(), argv, envp);
    const int error = errno;
    [[maybe_unused]] ssize_t n = ::write(report_fd, &error, sizeof error);
    ::_exit(127);
}

bool is_executable_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

pid_t start_child(const ChildProgram& program, int& error) {
    error = 0;
    std::vector<std::string> args = program.args;
    std::vector<std::string> environment = program.environment;
    std::vector<char*> argv = pointers_to(args);
    std::vector<char*> envp = pointers_to(environment);
    // The child reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec) and the parent reads nothing.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) run_child(program, argv.data(), envp.data(), report[1]);
    const int fork_error = errno;
    // The report pipe is only read; closing its ends loses nothing.
    (void)::close(report[1]);
    if (pid < 0) {
        (void)::close(report[0]);
        error = fork_error;
        return -1;
    }
    int child_error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &child_error, sizeof child_error);
    } while (got < 0 && errno == EINTR);
    (void)::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof child_error)) {
        wait_child(pid);
        error = child_error;
        return -1;
    }
    return pid;
}

int wait_child(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

SignalIgnored::SignalIgnored(int signal) : signal_(signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(signal_, &ignore, &old_);
}

SignalIgnored::~SignalIgnored() { ::sigaction(signal_, &old_, nullptr); }

std::optional<std::string> find_program(const std::string& name, const std::string& search_path) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) return name;
    const std::string& search = search_path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = search.find(':', start);
        std::string dir = search.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty()) dir.assign(1, '.');  // an empty PATH element is the working directory
        const std::string candidate = dir + "/" + name;
        if (is_executable_file(candidate)) return candidate;
        if (end == std::string::npos) return std::nullopt;
        start = end + 1;
    }
}

}  // namespace vk::host
