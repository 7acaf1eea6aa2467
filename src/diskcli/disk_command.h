// The commands of veskarot-disk, their arguments and the state a run shares.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cocofs/coco_sectors.h"
#include "diskcli/disk_main.h"
#include "errors/error_state.h"

namespace vk {

// A command's words and options after the command name.
struct CommandArgs {
    std::vector<std::string> words;              // IMAGE first
    std::map<std::string, std::string> options;  // "-t" -> "ml"; flags -> ""
    bool has(const std::string& option) const { return options.count(option) != 0; }
};

// One option a command takes.
struct OptionSpec {
    const char* name;  // "-t", "--tokenize"
    bool takes_value;
};

struct DiskCommand {
    const char* name;
    const char* synopsis;  // after "veskarot-disk "
    const char* summary;   // one line for the overall help
    const char* help;      // the command's --help text after its synopsis
    std::vector<OptionSpec> options;
    std::size_t min_words;  // IMAGE included
    std::size_t max_words;
    Operation operation;  // the operation named when it fails
    // Runs on the mounted image; returns the exit status. Failures leave
    // through abort_to_menu; a usage error found late through usage_error.
    int (*run)(const CommandArgs& args);
    // Whether it writes the image: it then holds the image's lock from
    // before it reads the directory to its end, as the full-screen
    // program's writing operations do.
    bool writes = false;
    // An option that makes it a writing command when given ("--fix").
    const char* write_option = nullptr;
    // The word naming the image it writes when that is not IMAGE (copy's
    // DEST-IMAGE; 0 for none). That image is mounted as a disk of its own,
    // IMAGE is then only read, and the lock and the checks of a writing
    // command are the written image's.
    std::size_t written_image_word = 0;
    // Whether it works on a disk of any system (the drives of an HDB-DOS
    // image); every other command that reads IMAGE refuses a disk that is
    // no Disk BASIC disk before it looks for a file on it.
    bool any_system = false;
};

// The disk the running command writes: its written image's disk, or the
// run's own (coco_disk()) for a command without one.
CocoDisk& written_coco_disk();

// The commands, in the order the help lists them.
const std::vector<DiskCommand>& disk_commands();

// Where a run reads standard input (put -), writes its results and its
// failures.
extern TextIn* disk_in;
extern TextOut* disk_out;
extern TextOut* disk_err;

// A usage error found by a command after the words were taken apart.
struct UsageError {
    std::string text;
};
[[noreturn]] void usage_error(const std::string& text);

// One failure line: "veskarot-disk: " and text.
void report_failure(const std::string& text);

int dir_command(const CommandArgs& args);
int get_command(const CommandArgs& args);
int put_command(const CommandArgs& args);
int erase_command(const CommandArgs& args);
int format_command(const CommandArgs& args);
int list_command(const CommandArgs& args);
int dump_command(const CommandArgs& args);
int check_command(const CommandArgs& args);
int rename_command(const CommandArgs& args);
int attr_command(const CommandArgs& args);
int free_command(const CommandArgs& args);
int info_command(const CommandArgs& args);
int repair_command(const CommandArgs& args);
int copy_command(const CommandArgs& args);
int drives_command(const CommandArgs& args);

// The drives the images are mounted on for the run: IMAGE, and the image a
// command writes besides it (copy's DEST-IMAGE).
constexpr int IMAGE_DRIVE = 1;
constexpr int WRITTEN_IMAGE_DRIVE = 2;

}  // namespace vk
