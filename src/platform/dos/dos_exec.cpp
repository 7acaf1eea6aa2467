// Execute a program (4Bh, subfunction 0): the terminal leaves program mode,
// the program runs in the current MS-DOS directory with the DOS environment,
// and the terminal comes back.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/host_process.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

ExecScreen exec_screen;

namespace {

int exec_error_from_errno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return DOS_FILE_NOT_FOUND;
    case ENOEXEC: return DOS_BAD_FORMAT;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return DOS_NO_MEMORY;
    default: return DOS_ACCESS_DENIED;
    }
}

// The host directory of the current directory of the current drive; when
// that drive is not an MS-DOS drive or its directory is gone, its root, and
// failing that the directory the program started in.
std::filesystem::path child_working_dir() {
    const int drive = dos_state.default_drive;
    const auto root = msdos_drive_root_if_any(drive);
    if (!root) return dos_state.start_dir;
    DosPathParts here;
    here.drive = drive;
    DosLocation location;
    if (resolve_directory_parts(here, 0, location) == DOS_OK) return location.host_path();
    return *root;
}

}  // namespace

int dos_exec(const std::string& program) {
    // A program that cannot start is refused before the screen is touched.
    const auto path = find_program_on_path(program);
    if (!path) return DOS_FILE_NOT_FOUND;
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) return exec_error_from_errno(errno);
    if (!S_ISREG(info.st_mode) || ::access(path->c_str(), X_OK) != 0) return DOS_ACCESS_DENIED;

    ChildProgram child;
    child.environment = environment_strings();
    child.path = *path;
    child.args = {program};  // an empty command tail
    child.working_dir = child_working_dir();

    if (exec_screen.leave) exec_screen.leave();
    int error = 0;
    {
        // While the child runs, Ctrl-C and Ctrl-\ at the terminal are the
        // child's: the program waits, as a DOS program does during 4Bh.
        SignalIgnored interrupt(SIGINT);
        SignalIgnored quit(SIGQUIT);
        const pid_t pid = start_child(child, error);
        if (pid > 0) wait_child(pid);
    }
    if (exec_screen.come_back) exec_screen.come_back();
    dos_begin_operation();  // the program run may have changed any directory
    return error ? exec_error_from_errno(error) : DOS_OK;
}

}  // namespace vk::host
