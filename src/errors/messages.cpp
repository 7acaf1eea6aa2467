#include "errors/messages.h"

#include <cstdio>

#include "errors/error_state.h"

namespace vk {

namespace {

const char* const OPERATION_NAMES[] = {
    "Copy File",  "Display Directory", "Erase File",         "Format Disk", "Insert Line Feeds", "Veskarot Options",
    "Print File", "Remove Line Feeds", "Invoke MSDOS Shell", "View File",   "Repair Disk",
};

const char* const PHRASES[] = {
    " ",
    " while opening file",
    " while reading file",
    " while writing file",
    " during file close",
    " while reading GAT sector",
    " while writing GAT sector",
    " while reading directory",
    " while updating directory",
    " during file delete",
    " while loading directory",
    " while allocating buffer",
    " while renaming file",
    " while changing directory",
    " while saving config file",
};

struct CodeMessage {
    int code;
    const char* text;
};

// clang-format off
const CodeMessage MSDOS_MESSAGES[] = {
    {1, "Invalid MSDOS function number"}, {2, "MSDOS file not found"},
    {3, "MSDOS path not found"}, {4, "Too many handles open"},
    {5, "MSDOS access denied"}, {6, "Invalid MSDOS file handle"},
    {7, "Memory control blocks destroyed"}, {8, "Insufficient memory"},
    {9, "Invalid memory block address"}, {10, "Invalid environment"},
    {11, "Invalid format"}, {12, "Invalid access code"},
    {13, "Invalid MSDOS data"}, {15, "Invalid drive specified"},
    {16, "Attempt to remove current directory"}, {17, "Not same device"},
    {18, "No more files"},
};
// clang-format on

// clang-format off
const CodeMessage BIOS_MESSAGES[] = {
    {0x01, "Illegal BIOS function"}, {0x02, "Disk address mark not found"},
    {0x03, "COCO disk is write protected"}, {0x04, "COCO disk sector not found"},
    {0x08, "DMA overrun error"},
    {0x0C, "COCO disk image format not supported"}, {0x09, "DMA boundry error"},
    {0x0D, "HDB-DOS image has 512-byte sectors"},
    {0x10, "Bad CRC on disk read"}, {0x20, "Disk controller failure"},
    {0x40, "Diskette seek error"}, {0x80, "Device response timeout"},
    {0xB3, "COCO disk is in use"}, {0xB4, "Cannot make the COCO disk journal"},
    {0xB5, "COCO disk holds an unfinished write"},
};
// clang-format on

const CodeMessage PROGRAM_MESSAGES[] = {
    {PE_FILE_NOT_FOUND, "Selected file not found"},
    {PE_DISK_FULL, "Output disk is full"},
    {PE_DIRECTORY_FULL, "Directory is full"},
    {PE_NO_COMSPEC, "Environment COMSPEC entry is missing"},
    {PE_NO_MEMORY, "Dynamic memory allocation failed"},
    {PE_CANNOT_CREATE, "Unable to open output file"},
    {PE_TOO_MANY_COCO_FILES, "Too many coco files open"},
    {PE_BAD_MSDOS_CHAR, "Invalid MSDOS char (%c) in filename %s"},
    {PE_DAMAGED_COCO_FILE, "COCO file %s is damaged"},
    {PE_NOT_DISK_BASIC, "COCO disk is not a Disk BASIC disk"},
    {PE_ENDED_BY_SIGNAL, "Program told to end"},
    {PE_PRINTER_STALLED, "Printer took nothing, rest of print dropped"},
};

const CodeMessage CRITICAL_MESSAGES[] = {
    {1, "Write protected MSDOS diskette"},
    {2, "Unknown device"},
    {3, "Disk drive not ready"},
    {4, "Unknown command"},
    {5, "Data error"},
    {6, "Bad request structure length"},
    {7, "Diskette seek error"},
    {8, "Device not available"},
    {9, "MSDOS sector not found"},
    {10, "Printer out of paper"},
    {11, "Write fault"},
    {12, "Read fault"},
    {13, "General failure"},
};

const CodeMessage NOTICES[] = {
    {NOTICE_FIRST_FILES, "Directory has more files: the list holds the first %ld"},
};

template <std::size_t N>
const char* find_message(const CodeMessage (&table)[N], int code) {
    for (const CodeMessage& entry : table) {
        if (entry.code == code) return entry.text;
    }
    return nullptr;
}

}  // namespace

std::string error_line() {
    std::string line = operation_name(error_state.operation);
    line += " - ";
    line += error_message(error_state.error_type, error_state.error_code, error_state.bad_char, error_state.bad_name);
    const std::string phrase = phrase_text(error_state.phrase);
    if (line.size() + phrase.size() <= 78) line += phrase;
    return line;
}

const char* operation_name(Operation operation) {
    if (operation < 0 || operation >= static_cast<int>(std::size(OPERATION_NAMES))) return "";
    return OPERATION_NAMES[operation];
}

const char* phrase_text(Phrase phrase) {
    if (phrase < 0 || phrase >= static_cast<int>(std::size(PHRASES))) return "";
    return PHRASES[phrase];
}

std::string notice_text(Notice notice, long value) {
    const char* text = find_message(NOTICES, notice);
    if (text == nullptr) return "";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, text, value);
    return buffer;
}

std::string error_message(ErrorType type, int code, char bad_char, const std::string& bad_name) {
    const char* text = nullptr;
    switch (type) {
    case ERROR_MSDOS: text = find_message(MSDOS_MESSAGES, code); break;
    case ERROR_BIOS: text = find_message(BIOS_MESSAGES, code); break;
    case ERROR_PROGRAM: text = find_message(PROGRAM_MESSAGES, code); break;
    case ERROR_CRITICAL: text = find_message(CRITICAL_MESSAGES, code); break;
    default: return "";
    }
    char buffer[160];
    if (text == nullptr) {
        std::snprintf(buffer, sizeof buffer, "Undefined error type %d code %d", type, code);
    } else if (type == ERROR_PROGRAM && code == PE_BAD_MSDOS_CHAR) {
        std::snprintf(buffer, sizeof buffer, text, bad_char, bad_name.substr(0, 49).c_str());
    } else if (type == ERROR_PROGRAM && code == PE_DAMAGED_COCO_FILE) {
        std::snprintf(buffer, sizeof buffer, text, bad_name.substr(0, 49).c_str());
    } else {
        return text;
    }
    return buffer;
}

const char* undone_write_message() { return "Interrupted COCO disk write undone"; }

}  // namespace vk
