// MS-DOS services (interrupt 21h) on the host. Each returns what DOS returns:
// 0 for success, otherwise the DOS error code (2 no such file, 3 no such path,
// 4 no free handle, 5 access denied, 6 bad handle). Device-level failures are
// DOS critical errors: the layer calls the installed critical-error handler
// with the DOS code (0 write protected, 2 drive not ready, 10 write fault,
// 12 general failure), and that handler never returns.
//
// Paths are DOS paths ("A:\DIR\NAME.EXT", case-insensitive, backslashes),
// resolved by the layer against the drive's root; none leaves that root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/dos_replace.h"

namespace vk::host {

// ---- system -------------------------------------------------------------

void dos_get_version(int& major, int& minor);                             // 30h: 5.00
void dos_get_date(int& year, int& month, int& day, int& weekday);         // 2Ah
void dos_get_time(int& hour, int& minute, int& second, int& hundredths);  // 2Ch
std::optional<std::string> dos_getenv(const std::string& name);
// 48h with an impossible request: the largest free block in paragraphs.
unsigned dos_largest_free_paragraphs();

using BreakHandler = void (*)();
using CriticalHandler = void (*)(int dos_code);
void dos_set_break_handler(BreakHandler handler);  // 25h, vector 23h
// DOS looks for a break at its calls (the file calls here): when the host
// has told the program to end (a signal), the installed break handler runs,
// and may end the operation.
void dos_check_break();
void dos_set_critical_handler(CriticalHandler handler);  // 25h, vector 24h
// Raises a critical error through the installed handler (never returns).
// With no handler installed it ends the program with status 1.
[[noreturn]] void dos_critical_error(int dos_code);

// Ends the program (4Ch): throws ProgramExit{status}. The program entry
// catches it, restores the terminal and returns the status from main.
struct ProgramExit {
    int status;
};
[[noreturn]] void dos_terminate(int status);

// ---- drives and directories ---------------------------------------------

int dos_select_drive(int drive);  // 0Eh, 0 = A; 15 for a drive beyond I
int dos_current_drive();          // 19h
// 47h: drive 0 = default, 1 = A. path: the directory without drive and
// leading backslash ("" at the root, "UTIL\\GAMES"), in DOS names. Needs no
// disk: an empty or COCO drive gives "". 15 for a drive beyond I.
int dos_get_current_directory(int drive, std::string& path);
// 3Bh: "\X" absolute, "X" relative, ".." up (staying at the root), "B:\X"
// changes B's directory (not the default drive). 3 when it is no directory.
int dos_change_directory(const std::string& path);
// 36h: drive 0 = default, 1 = A. 512-byte sectors, the smallest cluster
// (1 to 64 sectors) that counts the space in at most FFFFh clusters; the
// product never exceeds 2,147,483,647. 15 for a drive beyond I.
int dos_get_free_space(int drive, unsigned& sectors_per_cluster, unsigned& free_clusters, unsigned& bytes_per_sector);

// ---- directory search (4Eh / 4Fh, with the search's own transfer area) --

// DOS attribute bits of a directory entry.
constexpr std::uint8_t ATTR_READ_ONLY = 0x01;
constexpr std::uint8_t ATTR_HIDDEN = 0x02;
constexpr std::uint8_t ATTR_SYSTEM = 0x04;
constexpr std::uint8_t ATTR_VOLUME_LABEL = 0x08;
constexpr std::uint8_t ATTR_DIRECTORY = 0x10;
constexpr std::uint8_t ATTR_ARCHIVE = 0x20;

struct FindData {
    std::uint8_t attributes = 0;  // 0x01 read-only, 0x02 hidden, 0x10 directory, 0x20 archive
    std::uint16_t time = 0;       // packed DOS time
    std::uint16_t date = 0;       // packed DOS date
    std::uint32_t size = 0;
    std::string name;  // DOS name, at most 12 characters
};
struct DosSearch {
    std::vector<FindData> entries;  // found already
    std::size_t next = 0;
    // The names that match, in DOS-name order, each looked at (its kind,
    // attributes, date and size) only when the search reaches it: a search
    // that stops early looks at no more than it returned.
    std::filesystem::path dir, root;
    int attributes = 0;
    std::vector<std::pair<std::string, std::string>> names;  // DOS name, host name
    std::size_t next_name = 0;
};
// Entries in DOS-name order ("." and ".." first, in subdirectories only).
// 0, or 18 when nothing (more) matches, 3 for a missing directory.
int dos_find_first(const std::string& spec, int attributes, DosSearch& search, FindData& found);
int dos_find_next(DosSearch& search, FindData& found);

// ---- files ---------------------------------------------------------------

enum class OpenMode { Read = 0, Write = 1, ReadWrite = 2 };
// 3Ch: empties the existing file of that DOS name (any case, or its alias),
// else creates one under the name as given (an 8.3 name). A read-only file
// or a directory: 5.
int dos_create(const std::string& path, int& handle);
int dos_open(const std::string& path, OpenMode mode, int& handle);  // 3Dh
int dos_close(int handle);                                          // 3Eh
// 3Fh: got 0 at end of file.
int dos_read(int handle, void* buffer, unsigned count, unsigned& got);
// 40h: a full disk is a short write (written < count, no error).
int dos_write(int handle, const void* buffer, unsigned count, unsigned& written);
// 41h: a read-only file (no write permission) is refused with 5.
int dos_delete(const std::string& path);

// A test hook over the file services above (create to rename): run before
// each call, it may fail the call as a host file system fails. An I/O error
// is critical error 12 ("General failure") before the call does anything,
// except that a close still closes the handle (the host file is closed, its
// last data lost). A short write writes only `written` bytes of a dos_write
// (fewer than asked) and reports no error, as a full disk does; on any
// other call it is no fault. Empty hook: no faults.
enum class DosFileOp { Create, Open, Read, Write, Close, Delete, Rename };
struct DosFileCall {
    DosFileOp op;
    int handle;        // read, write and close; -1 for the others
    std::string path;  // create, open, delete; rename: the old name
    unsigned count;    // bytes asked of a read or write
};
struct DosFault {
    enum Kind { None, IoError, ShortWrite } kind = None;
    unsigned written = 0;  // ShortWrite: bytes that reach the file
};
void set_dos_fault_hook(std::function<DosFault(const DosFileCall&)> hook);
// File calls made since the last reset of the counter.
long dos_file_call_count();
void reset_dos_file_call_count();

// A host file that closes itself: an aborted operation never leaks it.
class DosFile {
public:
    DosFile() = default;
    explicit DosFile(int handle) : handle_(handle) {}
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    DosFile(DosFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
    DosFile& operator=(DosFile&& other) noexcept;
    ~DosFile();
    bool is_open() const { return handle_ >= 0; }
    int handle() const { return handle_; }
    int close();  // 0, or the DOS error of the close (last buffer written)
private:
    int handle_ = -1;
};

// ---- program execution and the printer ----------------------------------

// 4Bh: runs program (a host path, or a name looked up on the PATH) with no
// arguments, the DOS environment and the current MS-DOS directory of the
// current drive as working directory, the terminal out of program mode
// (console().suspend() / resume()). 0 once it ran, whatever its exit status;
// 2 not found, 5 not executable, 11 not a format the host runs; a program
// that cannot start leaves the terminal alone.
int dos_exec(const std::string& program);
// The standard printer (handle 4), text mode: CR before every LF. The first
// write of a job opens the printer (VESKAROT_PRN, see dos_printer.cpp). The
// bytes are queued and handed to the printer a block at a time without
// waiting for it. A printer that cannot be reached, or a write it refuses
// (when a block is handed over or the job ends), is critical error 10.
void dos_printer_write(const void* data, unsigned count);
// Whether a block or more waits that the printer has not taken: the caller
// should let it catch up (dos_printer_wait) before queuing more.
bool dos_printer_behind();
// Hands the printer what it takes within wait_ms (0: what it takes at once).
void dos_printer_wait(int wait_ms);
// Adds bytes to an open job's queue (CR before every LF) without handing
// anything to the printer and without failing: for what an operation that a
// failure ends had made, which the recovery's dos_printer_abandon then hands
// on. With no job open the bytes are dropped.
void dos_printer_queue(const void* data, unsigned count);
// Bytes queued that the printer has not taken yet.
std::size_t dos_printer_queued();
// Ends the job once the printer has taken every byte: a command gets the end
// of its input and is waited for. Waits up to wait_ms and returns false when
// that was not enough (call again); true once the job has ended (also when
// none was open). A command that failed (exit status not 0) is critical
// error 10.
bool dos_printer_finish(int wait_ms);
// Ends a job that a failure or the user abandoned, reporting nothing and
// waiting for nothing: the printer gets what it takes at once, the rest is
// dropped, a command is left to end on its own, and the next print starts a
// job of its own.
void dos_printer_abandon();

// ---- the screen around execute ------------------------------------------

// What a program run by dos_exec needs of the screen: it is left before the
// child starts and taken back after it ends. The console sets them when it
// is installed; nothing: the screen is not touched.
struct ExecScreen {
    void (*leave)() = nullptr;
    void (*come_back)() = nullptr;
};
extern ExecScreen exec_screen;

// ---- host set-up ----------------------------------------------------------

// Starts a user operation: the contents of every host directory are read
// afresh at their next lookup and then kept, up to date with the services'
// own creates, deletes and renames, until the next operation starts. So a
// file changed behind the program's back is seen by the next operation, and
// an operation over N files of a directory reads it once. The program's key
// read (key_read) and the return from dos_exec start one; so may a test.
void dos_begin_operation();

// Fresh DOS state: default drive A, every current directory at its root,
// no handles (open ones are closed), the printer job ended, handlers, the
// file fault hook and call counter cleared, 512 KB free memory, environment
// read from the process (COMSPEC set from SHELL when missing), the start
// directory taken from the process, no DOS names given to any host file and
// no operation under way.
void reset_dos_services();
// The host path that a DOS path resolves to: the entry it names (an alias
// resolves to the host file it was given to), or where a new file of that
// name would go; nullopt when its directory is missing, the drive is no
// MS-DOS drive, or the entry is unusable. The caller may create, replace or
// remove the file there with host calls: the next lookup in that directory
// looks at that path again.
std::optional<std::filesystem::path> dos_host_path(const std::string& dos_path);

// ---- replacing a file whole ----------------------------------------------

// Puts the closed file temporary in the place of target in one step: the
// target, found by its DOS name in any case or by its alias, keeps its host
// name (and its permissions) and now holds the temporary file's bytes; the
// temporary file is gone. A target that does not exist is made under the name
// given. The new bytes are flushed to the disk before the rename and the
// directory after it. Until it succeeds nothing changes. 2 when temporary is missing, 3
// when target's directory is missing, 5 when target is a read-only file, a
// directory or unusable, 17 across drives. The fault hook sees it as a
// rename of temporary.
int dos_replace(const std::string& temporary, const std::string& target);

// A temporary file beside the file it is written to replace (the host
// service of dos_replace.h: a name no DOS listing shows, locked while it is
// written, a dead one of an ended program removed by the next create in its
// directory). Going out of scope before it replaced its target, it is closed
// and removed, so that a write that failed on the way leaves nothing behind.
class DosTemporaryFile {
public:
    DosTemporaryFile() = default;
    DosTemporaryFile(const DosTemporaryFile&) = delete;
    DosTemporaryFile& operator=(const DosTemporaryFile&) = delete;
    ~DosTemporaryFile();
    // Creates it in directory (a DOS path of a directory; "" is the current
    // directory of the current drive): 0, or its DOS error. The fault hook
    // sees it as a create.
    int create(const std::string& directory);
    int handle() const { return file_.handle(); }
    int close() { return file_.close(); }  // as DosFile::close
    // What dos_replace does, for the closed file over target; 0 once it is
    // there. The fault hook sees it as a rename.
    int replace(const std::string& target);

private:
    DosFile file_;
    HostTemporary host_;
    std::string path_;  // for the fault hook
    int drive_ = 0;
};

}  // namespace vk::host
