// The standard printer (DOS handle 4, PRN). VESKAROT_PRN chooses it:
// "|command" pipes the output into that command (run by /bin/sh, as the user
// wrote it), anything else names a file that printing appends to. Unset (or
// empty): "|lpr" when lpr is on the PATH, else the file VESKAROT.PRN in the
// directory the program started in. The printer opens at the first byte of a
// job and dos_printer_close ends the job (a command sees the end of its input
// and is waited for).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos_errors.h"
#include "platform/dos_state.h"
#include "platform/host_process.h"

namespace vk::host {

namespace {

std::string printer_setting() {
    const auto setting = dos_getenv("VESKAROT_PRN");
    if (setting && !setting->empty()) return *setting;
    if (find_program("lpr")) return "|lpr";
    return (dos_state.start_dir / "VESKAROT.PRN").string();
}

// Ends the job; returns whether everything reached the printer.
bool end_job() {
    PrinterState& printer = dos_state.printer;
    bool ok = true;
    if (printer.fd >= 0 && ::close(printer.fd) != 0 && errno != EINTR) ok = false;
    if (printer.pid > 0) {
        const int status = wait_child(printer.pid);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    printer = PrinterState{};
    return ok;
}

[[noreturn]] void write_fault() {
    end_job();
    dos_critical_error(CRITICAL_WRITE_FAULT);
}

void open_printer() {
    PrinterState& printer = dos_state.printer;
    const std::string setting = printer_setting();
    if (setting.front() != '|') {
        std::filesystem::path file(setting);
        if (file.is_relative()) file = dos_state.start_dir / file;
        printer.fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (printer.fd < 0) write_fault();
        printer.kind = PrinterKind::File;
        return;
    }
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) write_fault();
    ChildProgram command;
    command.path = "/bin/sh";
    command.args = {"sh", "-c", setting.substr(1)};
    command.stdin_fd = pipe_fds[0];
    command.quiet = true;  // the command must not write over the screen
    int error = 0;
    const pid_t pid = start_child(command, error);
    ::close(pipe_fds[0]);
    printer.kind = PrinterKind::Pipe;
    printer.fd = pipe_fds[1];
    printer.pid = pid;
    if (pid < 0) write_fault();
}

bool write_all(int fd, const std::string& bytes) {
    // A command that went away must be a write fault, not the end of the program.
    SignalIgnored broken_pipe(SIGPIPE);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void dos_printer_write(const void* data, unsigned count) {
    if (count == 0) return;
    if (dos_state.printer.kind == PrinterKind::Closed) open_printer();
    // Text mode: the device receives CR before every LF.
    std::string bytes;
    bytes.reserve(count + count / 8);
    const auto* text = static_cast<const char*>(data);
    for (unsigned i = 0; i < count; ++i) {
        if (text[i] == '\n') bytes += '\r';
        bytes += text[i];
    }
    if (!write_all(dos_state.printer.fd, bytes)) write_fault();
}

void dos_printer_close() {
    if (dos_state.printer.kind == PrinterKind::Closed) return;
    if (!end_job()) dos_critical_error(CRITICAL_WRITE_FAULT);
}

void printer_close_quietly() { end_job(); }

void dos_printer_abandon() {
    if (dos_state.printer.kind != PrinterKind::Closed) printer_close_quietly();
}

}  // namespace vk::host
