// The tool's own failure messages, one line each:
// "veskarot-disk: IMAGE: NAME: what is wrong", in plain words. The
// full-screen program's messages are its own and are not used here.
#pragma once

#include <string>
#include <string_view>

#include "errors/error_state.h"

namespace vk {

// What a failure now names: the image and, while a command works on one
// file (COCO or host), that file.
struct DiskSubject {
    std::string image;
    std::string file;
};
extern DiskSubject disk_subject;

// Ends the command (through abort_to_menu) with words about file, a refusal
// of the tool's own ("" for the image itself).
[[noreturn]] void refuse(const std::string& file, const std::string& words);
// Ends the command with the words for the host error errnum about the host
// file path.
[[noreturn]] void refuse_host(const std::string& path, int errnum);
// The plain words for errnum of a host file ("no such file", "is a
// directory", "is read-only", ...).
std::string host_error_words(int errnum);

// A disk of another system (OS-9, FLEX, a blank one) has no Disk BASIC
// directory to list or check: the command ends with one line saying so.
void refuse_foreign_listing();

// The failure error_state holds, after "veskarot-disk: ".
std::string failure_line();
// The table's words for a failure of that type and code.
std::string failure_words(ErrorType type, int code);
// A line "IMAGE: NAME: words" for a failure that does not end the command.
std::string subject_line(const std::string& file, const std::string& words);

// name with every byte that does not print as \xNN: control characters,
// DEL and bytes above 0x7F that are no part of a UTF-8 character.
std::string printable(std::string_view name);

}  // namespace vk
