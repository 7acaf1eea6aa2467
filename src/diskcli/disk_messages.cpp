#include "diskcli/disk_messages.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cocofs/disk_basic_check.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/disk/bios_disk.h"
#include "platform/dos/dos_errors.h"

namespace vk {

DiskSubject disk_subject;

namespace {

// The words of the last refusal (program error PE_REFUSED).
std::string refusal_words;

constexpr const char* FOREIGN_DISK_WORDS = "not a Disk BASIC disk (another system's, or not formatted)";

struct FailureWords {
    ErrorType type;
    int code;
    const char* words;
    bool about_image;  // said of the image, not of the file being worked on
};

constexpr FailureWords FAILURE_WORDS[] = {
    {ERROR_PROGRAM, PE_FILE_NOT_FOUND, "no such file", false},
    {ERROR_PROGRAM, PE_DISK_FULL, "disk full", false},
    {ERROR_PROGRAM, PE_DIRECTORY_FULL, "directory full: a Disk BASIC disk holds 72 files", false},
    {ERROR_PROGRAM, PE_NO_MEMORY, "out of memory", false},
    {ERROR_PROGRAM, PE_CANNOT_CREATE, "cannot be created", false},
    {ERROR_PROGRAM, PE_TOO_MANY_COCO_FILES, "too many files", true},
    {ERROR_PROGRAM, PE_DAMAGED_COCO_FILE, "damaged file: its granule chain is broken", false},
    {ERROR_PROGRAM, PE_NOT_DISK_BASIC, FOREIGN_DISK_WORDS, true},
    {ERROR_PROGRAM, PE_ENDED_BY_SIGNAL, "told to end by a signal", true},
    {ERROR_BIOS, host::DISK_ADDRESS_MARK_NOT_FOUND, "sector not found: the image is damaged", false},
    {ERROR_BIOS, host::DISK_WRITE_PROTECTED, "is read-only", true},
    {ERROR_BIOS, host::DISK_SECTOR_NOT_FOUND, "sector not found: the image is short or damaged", false},
    {ERROR_BIOS, host::DISK_BAD_CRC, "bad CRC in a sector", false},
    {ERROR_BIOS, host::DISK_CONTROLLER_FAILURE, "cannot be read", true},
    {ERROR_BIOS, host::DISK_TIMEOUT, "cannot be read", true},
    {ERROR_BIOS, host::DISK_IN_USE, "in use: another program is writing it", true},
    {ERROR_BIOS, host::DISK_MEDIA_NOT_SUPPORTED, "image format not supported", true},
    {ERROR_BIOS, host::DISK_HDB_512_SECTORS,
     "an HDB-DOS image of 512-byte sectors, which is not read (ToolShed's hdbconv converts it)", true},
    {ERROR_BIOS, host::DISK_NO_JOURNAL, "cannot make its journal beside it (no room, or a read-only directory)", true},
    {ERROR_BIOS, host::DISK_UNFINISHED_WRITE,
     "holds an unfinished write that cannot be undone while the image is read-only", true},
    {ERROR_CRITICAL, host::CRITICAL_WRITE_PROTECTED, "is read-only", true},
    {ERROR_CRITICAL, host::CRITICAL_NOT_READY, "cannot be read", true},
    {ERROR_CRITICAL, host::CRITICAL_WRITE_FAULT, "write failed: no room on the host disk", false},
    {ERROR_CRITICAL, host::CRITICAL_GENERAL_FAILURE, "input/output error", false},
    {ERROR_MSDOS, host::DOS_FILE_NOT_FOUND, "no such file", false},
    {ERROR_MSDOS, host::DOS_PATH_NOT_FOUND, "no such directory", false},
    {ERROR_MSDOS, host::DOS_ACCESS_DENIED, "permission denied", false},
};

struct ErrnoWords {
    int errnum;
    const char* words;
};

constexpr ErrnoWords ERRNO_WORDS[] = {
    {ENOENT, "no such file"},           {EISDIR, "is a directory"},           {EACCES, "is read-only"},
    {EPERM, "permission denied"},       {EEXIST, "exists (--no-clobber)"},    {ENOTDIR, "not a directory"},
    {ELOOP, "too many symbolic links"}, {ENOSPC, "no room on the host disk"}, {EROFS, "read-only file system"},
    {EDQUOT, "disk quota exceeded"},    {EIO, "input/output error"},
};

// The bytes of the UTF-8 character text starts with; 0 when it starts with
// none (a byte above 0x7F that begins no valid sequence).
std::size_t utf8_sequence_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A sentence's words as part of a line: "No such file" as "no such file"
// ("COCO disk ..." keeps its capitals).
std::string lower_first(std::string words) {
    if (words.size() > 1 && std::islower(static_cast<unsigned char>(words[1]))) {
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    }
    return words;
}

std::string joined(const std::string& file, const std::string& words) {
    std::string line = printable(disk_subject.image) + ": ";
    if (!file.empty()) line += printable(file) + ": ";
    return line + words;
}

}  // namespace

void refuse(const std::string& file, const std::string& words) {
    disk_subject.file = file;
    refusal_words = words;
    raise_program_error(PH_NONE, PE_REFUSED);
}

void refuse_host(const std::string& path, int errnum) { refuse(path, host_error_words(errnum)); }

std::string host_error_words(int errnum) {
    for (const ErrnoWords& entry : ERRNO_WORDS) {
        if (entry.errnum == errnum) return entry.words;
    }
    return lower_first(std::strerror(errnum));
}

void refuse_foreign_listing() {
    if (!is_disk_basic_diskette(PH_LOADING_DIR)) {
        refuse("", FOREIGN_DISK_WORDS);
    }
}

std::string failure_line() {
    if (error_state.error_type == ERROR_PROGRAM && error_state.error_code == PE_REFUSED) {
        return joined(disk_subject.file, refusal_words);
    }
    for (const FailureWords& entry : FAILURE_WORDS) {
        if (entry.type == error_state.error_type && entry.code == error_state.error_code) {
            return joined(entry.about_image ? std::string() : disk_subject.file, entry.words);
        }
    }
    // A failure this table has no words for keeps the full-screen program's.
    return joined(disk_subject.file, lower_first(error_message(error_state.error_type, error_state.error_code,
                                                               error_state.bad_char, error_state.bad_name)));
}

std::string failure_words(ErrorType type, int code) {
    for (const FailureWords& entry : FAILURE_WORDS) {
        if (entry.type == type && entry.code == code) return entry.words;
    }
    return lower_first(error_message(type, code, 0, ""));
}

std::string subject_line(const std::string& file, const std::string& words) { return joined(file, words); }

std::string printable(std::string_view name) {
    std::string text;
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const std::size_t length = utf8_sequence_length(name.substr(i));
        if (byte >= 0x20 && byte != 0x7F && length > 0) {
            text.append(name.substr(i, length));
            i += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        text += escaped;
        ++i;
    }
    return text;
}

}  // namespace vk
