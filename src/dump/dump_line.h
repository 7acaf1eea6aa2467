// The dump line shared by the view, the print and veskarot-disk's dump: 18
// file bytes a line, the line's offset, its hexadecimal groups and its
// character column. Only one dump runs at a time, so there is one
// program-wide line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

constexpr int DUMP_BYTES_PER_LINE = 18;

struct DumpLine {
    std::uint16_t dump_offset = 0;         // offset of the next line to start; wraps at 64 KB
    std::uint16_t dump_count = 0;          // bytes placed in the current line, 0 to 18
    bool at_line_start = true;             // the next byte first emits the offset field
    char dump_chars[DUMP_BYTES_PER_LINE];  // the character column, blanks after the last byte
};

extern DumpLine dump_line;

// Where a dump line goes: the text of its fields, and the routine that
// completes a full line.
struct DumpOutput {
    const char* offset_tail;               // after the offset's 4 digits: ":" on the screen, ": " on paper
    void (*write)(std::string_view text);  // renders or prints text as it is
    void (*end_line)();                    // completes the current line
};

// Offset 0, no byte placed, a line about to start, the character column blank.
void dump_line_reset();
void dump_chars_reset();

// Adds byte b to the current line on output: the offset field when a line
// starts, the byte's group, its character; a full line is completed and the
// next one made to start.
void dump_add_byte(const DumpOutput& output, std::uint8_t b);

// The blanks that stand for the groups a partial line lacks, so that its
// character column stays aligned ("" for a full line).
std::string dump_missing_groups();
std::string_view dump_chars_text();
// What completes a line on paper: the missing groups, then the character
// column between asterisks; the column is blank again afterwards.
std::string dump_closing_text();

// Printable bytes (32 to 126) stand for themselves, every other byte is ".".
inline char dump_char_of(std::uint8_t b) { return b >= 32 && b <= 126 ? static_cast<char>(b) : '.'; }

}  // namespace vk
