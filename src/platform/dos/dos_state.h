// The program-wide state behind the DOS services: default drive, current
// directories, the handle table, the installed handlers, the environment,
// the memory figure, the printer and the file fault hook. reset_dos_services() (dos.h) makes it
// fresh; tests call it before each case.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/host_process.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_dir_record.h"

namespace vk::host {

// DOS handles 0 to 4 are the predefined devices; files get 5 and up, and a
// process has 20 handles (FILES=20), so at most 15 files are open at once.
constexpr int FIRST_FILE_HANDLE = 5;
constexpr int HANDLE_COUNT = 20;
constexpr long DEFAULT_FREE_MEMORY = 512L * 1024L;

struct OpenFile {
    int fd = -1;
    bool readable = false;
    bool writable = false;
};

enum class PrinterKind { Closed, File, Pipe };

// One printer job, from its first byte to its end.
struct PrinterState {
    PrinterKind kind = PrinterKind::Closed;
    int fd = -1;         // written without blocking
    pid_t pid = -1;      // the command a pipe printer feeds
    std::string queued;  // bytes the printer has not taken yet (CR already before LF)
    // A command that goes away makes writes fail, not the program end.
    std::unique_ptr<SignalIgnored> broken_pipe_ignored;
};

// A drive's root as the current operation found it.
struct KnownRoot {
    std::uint64_t operation = 0;
    std::filesystem::path mount_path;  // what the drive table said
    std::filesystem::path root;        // canonical
};

struct DosState {
    int default_drive = 0;
    // Host names of the directories below each drive's root, outermost first.
    std::array<std::vector<std::string>, DRIVE_COUNT> current_dirs;
    std::array<OpenFile, HANDLE_COUNT> handles;
    BreakHandler break_handler = nullptr;
    CriticalHandler critical_handler = nullptr;
    // The environment as read at reset, in the process's order.
    std::vector<std::pair<std::string, std::string>> environment;
    long free_memory_bytes = DEFAULT_FREE_MEMORY;
    // The process's working directory at reset: where a relative printer
    // file and the default VESKAROT.PRN live.
    std::filesystem::path start_dir;
    PrinterState printer;
    // The test hook of the file services and their call count (dos.h).
    std::function<DosFault(const DosFileCall&)> file_fault_hook;
    long file_calls = 0;
    // The user operation under way, counted from 1 (dos_begin_operation);
    // 0 before the first, when no directory's contents are kept.
    std::uint64_t operation = 0;
    // Every host directory the services have looked into (dos_dir_record.h).
    std::map<DirectoryKey, DirectoryRecord> directories;
    std::array<KnownRoot, DRIVE_COUNT> known_roots;
    long directory_reads = 0;  // host directories read whole (tests, benchmarks)
};

extern DosState dos_state;

// The environment as "NAME=value" strings, for a child program.
std::vector<std::string> environment_strings();
// find_program on the DOS environment's PATH.
std::optional<std::string> find_program_on_path(const std::string& name);

// Puts the open host file fd (read and write) into a free handle, which
// then owns it: 0, or 4 (no free handle: fd is closed).
int adopt_into_handle(int fd, int& handle);
// Closes a handle without reporting anything (DosFile's destructor, reset).
void close_handle_quietly(int handle);
// Counts a file call and asks the fault hook about it. An I/O error is
// raised here, unless the caller has to finish first (a close).
DosFault file_fault(const DosFileCall& call, bool raise_io_error = true);
// Ends the printer job without reporting anything or waiting (reset).
void printer_close_quietly();

}  // namespace vk::host
