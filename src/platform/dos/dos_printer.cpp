// The standard printer (DOS handle 4, PRN). VESKAROT_PRN chooses it:
// "|command" pipes the output into that command (run by /bin/sh, as the user
// wrote it), anything else names a file that printing appends to. Unset (or
// empty): "|lpr" when lpr is on the PATH, else the file VESKAROT.PRN in the
// directory the program started in. The printer opens at the first byte of a
// job and dos_printer_finish ends the job (a command sees the end of its
// input and is waited for).
//
// Bytes are queued and handed to the printer a block at a time, never
// waiting for it: a command that stops reading fills its pipe, and the
// caller decides how long to wait (the print polls the keyboard meanwhile).
// SIGPIPE is ignored for the whole job, so that a command that went away is
// a write fault and not the end of the program.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/host_process.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

namespace {

// The queue is handed to the printer once it holds this much.
constexpr std::size_t PRINTER_BLOCK = 16 * 1024;
// While a finished job's command is still running, how often to look again.
constexpr int CHILD_CHECK_MS = 1;

// Commands of abandoned jobs, left to end in their own time; reaped when the
// next job opens.
std::vector<pid_t> unreaped_commands;

void reap_ended_commands() {
    std::erase_if(unreaped_commands, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

std::string printer_setting() {
    const auto setting = dos_getenv("VESKAROT_PRN");
    if (setting && !setting->empty()) return *setting;
    if (find_program_on_path("lpr")) return "|lpr";
    return (dos_state.start_dir / "VESKAROT.PRN").string();
}

// Ends the job at once, sending nothing more and waiting for nothing: a
// command is left to see the end of its input and to end on its own.
void drop_job() {
    PrinterState& printer = dos_state.printer;
    if (printer.fd >= 0) (void)::close(printer.fd);  // the job is dropped: what it still held is let go
    if (printer.pid > 0) unreaped_commands.push_back(printer.pid);
    printer = PrinterState{};
}

[[noreturn]] void write_fault() {
    drop_job();
    dos_critical_error(CRITICAL_WRITE_FAULT);
}

bool set_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void open_printer() {
    reap_ended_commands();
    PrinterState& printer = dos_state.printer;
    printer.broken_pipe_ignored = std::make_unique<SignalIgnored>(SIGPIPE);
    const std::string setting = printer_setting();
    if (setting.front() != '|') {
        std::filesystem::path file(setting);
        if (file.is_relative()) file = dos_state.start_dir / file;
        printer.kind = PrinterKind::File;
        printer.fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (printer.fd < 0 || !set_nonblocking(printer.fd)) write_fault();
        return;
    }
    int pipe_fds[2];
    printer.kind = PrinterKind::Pipe;
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) write_fault();
    printer.fd = pipe_fds[1];
    ChildProgram command;
    command.environment = environment_strings();
    command.path = "/bin/sh";
    command.args = {"sh", "-c", setting.substr(1)};
    command.stdin_fd = pipe_fds[0];
    command.quiet = true;  // the command must not write over the screen
    int error = 0;
    printer.pid = start_child(command, error);
    (void)::close(pipe_fds[0]);  // the command's end, copied into it
    if (printer.pid < 0 || !set_nonblocking(printer.fd)) write_fault();
}

enum class Sent { All, Waiting, Failed };

// Writes the queue as far as the printer takes it; when it takes no more,
// waits once up to wait_ms (0: not at all) for it to take more.
Sent send_queued(int wait_ms) {
    PrinterState& printer = dos_state.printer;
    std::size_t done = 0;
    Sent result = Sent::All;
    while (done < printer.queued.size()) {
        const ssize_t n = ::write(printer.fd, printer.queued.data() + done, printer.queued.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_ms <= 0) {
                result = Sent::Waiting;
                break;
            }
            pollfd out{printer.fd, POLLOUT, 0};
            ::poll(&out, 1, wait_ms);
            wait_ms = 0;
            continue;
        }
        result = Sent::Failed;  // a full disk, an I/O error, a command gone
        break;
    }
    printer.queued.erase(0, done);
    return result;
}

// The wait status of a finished job's command, once it has ended; waits up
// to wait_ms for that.
std::optional<int> command_status(pid_t pid, int wait_ms) {
    for (int waited = 0;; waited += CHILD_CHECK_MS) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return status;
        if (ended < 0 && errno != EINTR) return -1;
        if (waited >= wait_ms) return std::nullopt;
        ::poll(nullptr, 0, CHILD_CHECK_MS);
    }
}

}  // namespace

namespace {

// Text mode: the device receives CR before every LF.
void queue_text(const void* data, unsigned count) {
    PrinterState& printer = dos_state.printer;
    const auto* text = static_cast<const char*>(data);
    const char* const end = text + count;
    while (text != end) {
        const auto* lf = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        if (lf == nullptr) {
            printer.queued.append(text, end);
            break;
        }
        printer.queued.append(text, lf);
        printer.queued += "\r\n";
        text = lf + 1;
    }
}

}  // namespace

void dos_printer_write(const void* data, unsigned count) {
    if (count == 0) return;
    PrinterState& printer = dos_state.printer;
    if (printer.kind == PrinterKind::Closed) open_printer();
    queue_text(data, count);
    if (printer.queued.size() >= PRINTER_BLOCK && send_queued(0) == Sent::Failed) write_fault();
}

bool dos_printer_behind() { return dos_state.printer.queued.size() >= PRINTER_BLOCK; }

void dos_printer_queue(const void* data, unsigned count) {
    if (dos_state.printer.kind != PrinterKind::Closed) queue_text(data, count);
}

std::size_t dos_printer_queued() { return dos_state.printer.queued.size(); }

void dos_printer_wait(int wait_ms) {
    if (dos_state.printer.kind == PrinterKind::Closed) return;
    if (send_queued(wait_ms) == Sent::Failed) write_fault();
}

bool dos_printer_finish(int wait_ms) {
    PrinterState& printer = dos_state.printer;
    if (printer.kind == PrinterKind::Closed) return true;
    switch (send_queued(wait_ms)) {
    case Sent::Failed: write_fault();
    case Sent::Waiting: return false;
    case Sent::All: break;
    }
    if (printer.fd >= 0) {
        const int closed = ::close(printer.fd);
        printer.fd = -1;
        if (closed != 0 && errno != EINTR) write_fault();
    }
    if (printer.pid > 0) {
        const std::optional<int> status = command_status(printer.pid, wait_ms);
        if (!status) return false;
        printer.pid = -1;
        if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) write_fault();
    }
    printer = PrinterState{};
    return true;
}

void printer_close_quietly() { drop_job(); }

void dos_printer_abandon() {
    if (dos_state.printer.kind == PrinterKind::Closed) return;
    send_queued(0);  // what the printer takes now; a failure has nothing more to say
    drop_job();
}

}  // namespace vk::host
