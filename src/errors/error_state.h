// The failure record and the raise that ends an operation. A failing routine
// fills error_state and calls abort_to_menu; the primary loop catches the
// AbortToMenu exception (and nothing else does) and reports it.
#pragma once

#include <string>

namespace vk {

// Each enum has int beneath it, so that a value no enumerator names (an
// undefined type from outside, the menu loop's "keep the operation") is one.
enum ErrorType : int { ERROR_MSDOS = 0, ERROR_BIOS = 1, ERROR_PROGRAM = 2, ERROR_CRITICAL = 3 };

// clang-format off
enum Operation : int {
    OP_COPY = 0, OP_DIRECTORY = 1, OP_ERASE = 2, OP_FORMAT = 3, OP_INSERT_LF = 4,
    OP_OPTIONS = 5, OP_PRINT = 6, OP_REMOVE_LF = 7, OP_SHELL = 8, OP_VIEW = 9,
    // The command-line tool's own.
    OP_REPAIR = 10,
};

enum Phrase : int {
    PH_NONE = 0, PH_OPENING = 1, PH_READING = 2, PH_WRITING = 3, PH_CLOSING = 4,
    PH_READING_GAT = 5, PH_WRITING_GAT = 6, PH_READING_DIR = 7, PH_UPDATING_DIR = 8,
    PH_DELETING = 9, PH_LOADING_DIR = 10, PH_ALLOCATING = 11, PH_RENAMING = 12,
    PH_CHDIR = 13, PH_SAVING_CONFIG = 14,
};
// clang-format on

enum ProgramError : int {
    PE_FILE_NOT_FOUND = 1,
    PE_DISK_FULL = 2,
    PE_DIRECTORY_FULL = 3,
    PE_NO_COMSPEC = 4,
    PE_NO_MEMORY = 5,
    PE_CANNOT_CREATE = 6,
    PE_TOO_MANY_COCO_FILES = 7,
    PE_BAD_MSDOS_CHAR = 8,
    PE_DAMAGED_COCO_FILE = 9,
    PE_NOT_DISK_BASIC = 10,
    // A refusal of the command-line tool, in words of its own message table.
    PE_REFUSED = 20,
    // The host told the program to end (a signal) while an operation ran.
    PE_ENDED_BY_SIGNAL = 16,
    // The printer took nothing for seconds: the rest of the print was dropped.
    PE_PRINTER_STALLED = 17,
};

struct ErrorState {
    ErrorType error_type = ERROR_MSDOS;
    int error_code = 0;  // a ProgramError, or the MS-DOS, BIOS or critical code
    Operation operation = OP_COPY;
    Phrase phrase = PH_NONE;
    char bad_char = 0;     // program error 8
    std::string bad_name;  // program errors 8 and 9, at most 49 characters
};

extern ErrorState error_state;
// What the recovery of an ended operation must put back: the windows it
// left open and the selection flags.
struct RecoveryState {
    int open_window_count = 0;
    bool selection_mode = false;
    bool wildcard_selected = false;  // Thrown by abort_to_menu; caught only by the primary loop.
};

extern RecoveryState recovery_state;
struct AbortToMenu {
    int code;
};

// Ends the running operation: resumes at the recovery point with code.
[[noreturn]] void abort_to_menu(int code);
// Sets error_type and phrase, then abort_to_menu(code): code is the number
// the MS-DOS, BIOS or critical-error layer gave.
[[noreturn]] void raise_error(ErrorType type, Phrase phrase, int code);
// raise_error for one of the program's own errors.
[[noreturn]] void raise_program_error(Phrase phrase, ProgramError code);

void reset_error_state();

}  // namespace vk
