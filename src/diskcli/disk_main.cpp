#include "diskcli/disk_main.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>

#include "cocodisk/coco_disk_lock.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/abandoned_operation.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_side_state.h"
#include "cocofs/disk_basic_check.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "errors/ending_signal.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/base/dos_replace.h"
#include "platform/base/host_paths.h"
#include "platform/base/terminal_signals.h"
#include "platform/disk/disk_operation.h"
#include "platform/disk/drives.h"
#include "settings/globals.h"

namespace vk {

TextIn* disk_in = nullptr;
TextOut* disk_out = nullptr;
TextOut* disk_err = nullptr;

void usage_error(const std::string& text) { throw UsageError{text}; }

void report_failure(const std::string& text) { *disk_err << "veskarot-disk: " << text << '\n'; }

namespace {

constexpr long DEFAULT_LOCK_WAIT_MS = 10000;
constexpr double MAX_LOCK_WAIT_SECONDS = 86400;

void show_overall_help() {
    *disk_out << "usage: veskarot-disk COMMAND IMAGE [ARGUMENTS]\n"
                 "Works on the Disk BASIC file system of the COCO diskette image IMAGE.\n\n"
                 "Commands:\n";
    for (const DiskCommand& command : disk_commands()) {
        std::string name = command.name;
        name.resize(8, ' ');
        *disk_out << "  " << name << command.summary << '\n';
    }
    *disk_out << "\nIMAGE:N is drive N (0 to 255) of an HDB-DOS image, IMAGE:N+OFFSET the same\n"
                 "with drive 0 OFFSET 256-byte sectors into it (decimal, or hexadecimal after\n"
                 "0x). The plain path of an HDB-DOS image is its drive 0.\n"
                 "\n'veskarot-disk COMMAND --help' explains a command.\n"
                 "Status: 0 when all was done, 1 when anything failed, 2 for a usage error.\n";
}

void show_command_help(const DiskCommand& command) {
    *disk_out << "usage: veskarot-disk " << command.synopsis << "\n\n" << command.help;
}

int refuse_usage(const std::string& text, const DiskCommand* command) {
    report_failure(text);
    if (command != nullptr) {
        *disk_err << "usage: veskarot-disk " << command->synopsis << '\n';
    } else {
        *disk_err << "'veskarot-disk --help' lists the commands.\n";
    }
    return DISK_USAGE_STATUS;
}

const DiskCommand* find_command(const std::string& name) {
    for (const DiskCommand& command : disk_commands()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

// The options every writing command takes: how long to wait for another
// writer's lock.
const std::vector<OptionSpec> WRITER_OPTIONS = {{"--wait", true}, {"--no-wait", false}};

const OptionSpec* find_option(const DiskCommand& command, const std::string& name) {
    for (const OptionSpec& option : command.options) {
        if (name == option.name) return &option;
    }
    if (command.writes || command.write_option != nullptr) {
        for (const OptionSpec& option : WRITER_OPTIONS) {
            if (name == option.name) return &option;
        }
    }
    return nullptr;
}

// The wait for another writer's lock in milliseconds: --wait SECONDS
// (default 10), none with --no-wait.
long lock_wait_ms(const CommandArgs& args) {
    if (args.has("--no-wait")) {
        if (args.has("--wait")) usage_error("--wait and --no-wait exclude each other");
        return 0;
    }
    if (!args.has("--wait")) return DEFAULT_LOCK_WAIT_MS;
    const std::string& text = args.options.at("--wait");
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > MAX_LOCK_WAIT_SECONDS) {
        usage_error("--wait takes a number of seconds from 0 to 86400");
    }
    return static_cast<long>(seconds * 1000);
}

// An HDB-DOS drive the image does not hold is said so; a format makes the
// one that starts where the image ends (drive 0 of a missing image).
void check_image_drive(const DiskCommand& command, int drive, long long file_size) {
    const host::DriveMount& mount = host::drive_mount(drive);
    if (mount.hdb_drive < 0) return;
    const long long base = host::drive_image_window(drive).base;
    if (base < file_size || (command.operation == OP_FORMAT && base == file_size)) return;
    const int held = host::hdb_drives_held(static_cast<std::uintmax_t>(file_size), mount.offset_sectors);
    refuse("", "no drive " + std::to_string(mount.hdb_drive) + " in it: it holds " + std::to_string(held) +
                   (held == 1 ? " drive" : " drives"));
}

// An image that is not there, or is a directory, is said so before it is
// mounted (a format makes a missing image): the file of the image mounted
// on drive, without the drive its name may end in.
void check_image_path(const DiskCommand& command, int drive) {
    const std::string& image = host::drive_mount(drive).path;
    struct stat info {};
    if (::stat(image.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT && command.operation == OP_FORMAT) {
            const std::string parent = host::parent_path(image);
            if (parent.empty() || host::is_directory(parent)) {
                check_image_drive(command, drive, 0);
                return;
            }
            refuse("", "no such directory " + parent);
        }
        refuse_host("", error);
    }
    if (S_ISDIR(info.st_mode)) refuse_host("", EISDIR);
    check_image_drive(command, drive, static_cast<long long>(info.st_size));
}

// Options may stand anywhere among the words; "--" ends them.
CommandArgs parse_args(const DiskCommand& command, const std::vector<std::string>& args) {
    CommandArgs parsed;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            parsed.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        const OptionSpec* option = find_option(command, arg);
        if (option == nullptr) usage_error("unknown option " + arg);
        if (parsed.has(arg)) usage_error(arg + " given twice");
        std::string value;
        if (option->takes_value) {
            if (i + 1 >= args.size()) usage_error(arg + " needs a value");
            value = args[++i];
        }
        parsed.options[arg] = value;
    }
    if (parsed.words.size() < command.min_words) usage_error("too few arguments");
    if (parsed.words.size() > command.max_words) usage_error("too many arguments");
    return parsed;
}

// Closes the image at the end of a command, however it ends.
struct ImageOperation {
    ImageOperation() = default;
    ImageOperation(const ImageOperation&) = delete;
    ImageOperation& operator=(const ImageOperation&) = delete;
    ~ImageOperation() { host::end_disk_operation(); }
};

void tell_undone_write(const std::string& image) { report_failure(image + ": " + undone_write_message()); }

// The state of a fresh run with the image mounted as the COCO drive.
void mount_image(const std::string& image) {
    // A signal that came before the run began still ends it.
    const int pending_signal = host::ending_signal();
    reset_coco_side_state();
    if (pending_signal != 0) host::note_ending_signal(pending_signal);
    host::reset_drives(host::current_directory());
    if (const std::string error = host::mount_drive(IMAGE_DRIVE, image); !error.empty()) {
        usage_error(image + ": " + error);
    }
    host::set_rollback_notice(tell_undone_write);
    settings.coco_drive = IMAGE_DRIVE;
    prepare_coco_parameters();
}

// The disk of the written image, while a command that has one runs.
std::shared_ptr<CocoDisk> written_disk;

// Whether the bytes of two windows of one file overlap (a window of the
// whole file overlaps every other).
bool windows_overlap(const host::ImageWindow& a, const host::ImageWindow& b) {
    if (a.length < 0 || b.length < 0) return true;
    return a.base < b.base + b.length && b.base < a.base + a.length;
}

// Whether the drives hold the same disk: the same file (or the same path
// where there is no file yet) and, in an HDB-DOS image, the same drive.
bool same_disk(int a, int b) {
    const std::string& path_a = host::drive_mount(a).path;
    const std::string& path_b = host::drive_mount(b).path;
    const bool same_file =
        host::same_file(path_a, path_b) || host::absolute_path(path_a) == host::absolute_path(path_b);
    return same_file && windows_overlap(host::drive_image_window(a), host::drive_image_window(b));
}

// Mounts the image a command writes besides IMAGE on a drive of its own.
void mount_written_image(const std::string& image) {
    if (const std::string error = host::mount_drive(WRITTEN_IMAGE_DRIVE, image); !error.empty()) {
        usage_error(image + ": " + error);
    }
    if (same_disk(IMAGE_DRIVE, WRITTEN_IMAGE_DRIVE)) usage_error("SRC-IMAGE and DEST-IMAGE are the same disk");
    written_disk = mount_coco_disk(WRITTEN_IMAGE_DRIVE);
}

// Forgets the written image's disk when the command ends, however it ends.
struct WrittenDiskEnd {
    WrittenDiskEnd() = default;
    WrittenDiskEnd(const WrittenDiskEnd&) = delete;
    WrittenDiskEnd& operator=(const WrittenDiskEnd&) = delete;
    ~WrittenDiskEnd() { written_disk.reset(); }
};

int run_command(const DiskCommand& command, const std::vector<std::string>& rest) {
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        show_command_help(command);
        return DISK_OK_STATUS;
    }
    try {
        const CommandArgs args = parse_args(command, rest);
        const bool writes = command.writes || (command.write_option != nullptr && args.has(command.write_option));
        const long wait_ms = writes ? lock_wait_ms(args) : 0;
        disk_subject = DiskSubject{args.words[0], ""};
        mount_image(args.words[0]);
        const WrittenDiskEnd written_disk_end;
        const std::size_t written_word = command.written_image_word;
        if (written_word != 0) mount_written_image(args.words[written_word]);
        const int written_drive = written_word != 0 ? WRITTEN_IMAGE_DRIVE : IMAGE_DRIVE;
        error_state.operation = command.operation;
        // The command is one operation on the image, whatever it does.
        const ImageOperation operation;
        try {
            check_image_path(command, IMAGE_DRIVE);
            if (written_word != 0) {
                disk_subject.image = args.words[written_word];
                check_image_path(command, WRITTEN_IMAGE_DRIVE);
            }
            std::optional<CocoDiskLock> lock;
            if (writes) lock.emplace(written_drive, CocoCommit::WholeRun, wait_ms);
            // Nothing but a format is ever written to a disk of another
            // system, and it is said before anything else is looked at.
            if (writes && command.operation != OP_FORMAT) refuse_foreign_diskette(PH_OPENING, written_coco_disk());
            disk_subject.image = args.words[0];
            // What a command reads (IMAGE, copy's SRC-IMAGE too) says so of
            // such a disk too, rather than finding no file on it.
            if ((!writes || written_word != 0) && !command.any_system) refuse_foreign_listing();
            const int status = command.run(args);
            // A signal that came during its last writes ends a writing
            // command as a failure too, before it counts as done.
            if (writes) abort_on_ending_signal();
            commit_coco_disk();
            return status;
        } catch (const AbortToMenu&) {
            report_failure(failure_line());
            release_abandoned_operation();
            error_state.phrase = PH_NONE;
            return DISK_FAILED_STATUS;
        }
    } catch (const UsageError& error) {
        return refuse_usage(command.name + std::string(": ") + error.text, &command);
    }
}

// The streams of one call, for the commands to use while it runs; let go
// when it returns, since they belong to the caller.
class CallStreams {
public:
    CallStreams(TextIn& in, TextOut& out, TextOut& err) : in_(disk_in), out_(disk_out), err_(disk_err) {
        disk_in = &in;
        disk_out = &out;
        disk_err = &err;
    }
    ~CallStreams() {
        disk_in = in_;
        disk_out = out_;
        disk_err = err_;
    }
    CallStreams(const CallStreams&) = delete;
    CallStreams& operator=(const CallStreams&) = delete;

private:
    TextIn* in_;
    TextOut* out_;
    TextOut* err_;
};

}  // namespace

CocoDisk& written_coco_disk() { return written_disk ? *written_disk : coco_disk(); }

int disk_main(const std::vector<std::string>& args, TextOut& out, TextOut& err) {
    StringTextIn nothing;
    return disk_main(args, out, err, nothing);
}

int disk_main(const std::vector<std::string>& args, TextOut& out, TextOut& err, TextIn& in) {
    const CallStreams streams(in, out, err);
    if (args.empty()) return refuse_usage("no command given", nullptr);
    if (args[0] == "--help" || args[0] == "help") {
        show_overall_help();
        return DISK_OK_STATUS;
    }
    if (args[0] == "--version") {
        out << "veskarot-disk " << PROGRAM_VERSION << '\n';
        return DISK_OK_STATUS;
    }
    const DiskCommand* command = find_command(args[0]);
    if (command == nullptr) return refuse_usage("unknown command " + args[0], nullptr);
    // A command is one operation: the host directories it writes into are
    // looked through for dead temporary files afresh.
    host::forget_swept_directories();
    int status = run_command(*command, std::vector<std::string>(args.begin() + 1, args.end()));
    // Told to end by a signal: the operation running then has ended as a
    // failure does, and the status says which signal.
    if (ending_requested()) return ending_exit_status();
    // What the command printed is its result: standard output that took
    // not all of it (a full disk behind it) fails the command.
    if (!out.flush() && status == DISK_OK_STATUS) {
        report_failure("standard output: cannot be written");
        status = DISK_FAILED_STATUS;
    }
    return status;
}

}  // namespace vk
