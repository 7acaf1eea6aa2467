#include "platform/base/terminal_signals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <unistd.h>

namespace vk::host {

namespace {

constexpr std::size_t LEAVE_CAPACITY = 256;

// Everything a restore needs, in storage a signal handler may read.
struct RestoreRecord {
    volatile std::sig_atomic_t armed = 0;
    int in_fd = -1;
    int out_fd = -1;
    termios shell_mode{};
    std::array<char, LEAVE_CAPACITY> leave{};
    std::size_t leave_length = 0;
};

RestoreRecord restore_record;
volatile std::sig_atomic_t resize_requested = 0;
volatile std::sig_atomic_t ending_signal_number = 0;
bool handlers_installed = false;
bool ending_handlers_installed = false;

constexpr std::array<int, 8> ENDING_SIGNALS = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};
constexpr std::array<int, 5> CRASH_SIGNALS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, CRASH_SIGNALS.size()> previous_crash_actions{};
std::terminate_handler previous_terminate = nullptr;

// The program ends itself once the operation running now has failed through
// its recovery (a write taken back); here the request is only recorded.
void on_ending_signal(int signal_number) { note_ending_signal(signal_number); }

// Restores the terminal, gives the signal back to whoever had it before (the
// default action, or a sanitizer) and lets the crash go on: a fault raised by
// the processor happens again on return, any other is raised again.
void on_crash_signal(int signal_number, siginfo_t* info, void* /*context*/) {
    int saved_errno = errno;
    restore_terminal_now();
    for (std::size_t i = 0; i < CRASH_SIGNALS.size(); ++i)
        if (CRASH_SIGNALS[i] == signal_number) sigaction(signal_number, &previous_crash_actions[i], nullptr);
    if (info == nullptr || info->si_code <= 0) raise(signal_number);
    errno = saved_errno;
}

void on_resize(int /*signal_number*/) { resize_requested = 1; }

void on_terminate() {
    restore_terminal_now();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

void set_handler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_ending_signal_handlers() {
    if (ending_handlers_installed) return;
    ending_handlers_installed = true;
    for (int signal_number : ENDING_SIGNALS) set_handler(signal_number, on_ending_signal);
}

void install_terminal_restore_handlers() {
    if (handlers_installed) return;
    handlers_installed = true;
    install_ending_signal_handlers();
    set_handler(SIGWINCH, on_resize);
    for (std::size_t i = 0; i < CRASH_SIGNALS.size(); ++i) {
        struct sigaction action {};
        action.sa_sigaction = on_crash_signal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(CRASH_SIGNALS[i], &action, &previous_crash_actions[i]);
    }
    previous_terminate = std::set_terminate(on_terminate);
}

void arm_terminal_restore(int in_fd, int out_fd, const termios& shell_mode, std::string_view leave) {
    restore_record.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    restore_record.in_fd = in_fd;
    restore_record.out_fd = out_fd;
    restore_record.shell_mode = shell_mode;
    restore_record.leave_length = std::min(leave.size(), LEAVE_CAPACITY);
    std::memcpy(restore_record.leave.data(), leave.data(), restore_record.leave_length);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    restore_record.armed = 1;
}

void disarm_terminal_restore() { restore_record.armed = 0; }

void restore_terminal_now() {
    if (!restore_record.armed) return;
    restore_record.armed = 0;
    write_all(restore_record.out_fd, std::string_view(restore_record.leave.data(), restore_record.leave_length));
    // Called from a signal handler on the way out: nothing is left to report a failure to.
    (void)tcsetattr(restore_record.in_fd, TCSADRAIN, &restore_record.shell_mode);
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool take_resize_request() {
    if (!resize_requested) return false;
    resize_requested = 0;
    return true;
}

int ending_signal() { return ending_signal_number; }

void note_ending_signal(int signal_number) {
    if (ending_signal_number == 0) ending_signal_number = signal_number;
}

void clear_ending_signal() { ending_signal_number = 0; }

}  // namespace vk::host
