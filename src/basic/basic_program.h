// Tokenised BASIC programs as Disk BASIC saves them, to text and back.
//
// A saved program is 0xFF, the length of the program (high byte first) and
// the program as it lay in memory: for each line the address of the next
// line (2 bytes), the line number (2 bytes), the line's text with its
// keywords as tokens, and a 0 byte; a next-line address of 0 ends it. Text
// stays as typed elsewhere: strings, REM and ' remarks and DATA items are
// never tokenised, and ' and ELSE are stored with a colon before them, which
// LIST does not show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// Where Disk BASIC keeps a program in memory: the next-line addresses of a
// tokenised program are computed for a program loaded there.
constexpr std::uint16_t DISK_BASIC_PROGRAM_START = 0x2601;
constexpr unsigned BASIC_LAST_LINE_NUMBER = 63999;

// The program as LIST prints it: one line a line, the number, a blank and
// the text, each line ended by "\n". Nothing when the content is not a
// tokenised program or a line is cut short.
std::optional<std::string> list_basic_program(std::span<const std::uint8_t> content);

// The longest line Disk BASIC's line input takes (its buffer less the
// closing 0), line number included.
constexpr std::size_t BASIC_LINE_INPUT_LENGTH = 249;

// A program listing (lines "NUMBER TEXT", ended by CR, LF or CR LF) as the
// file Disk BASIC saves for it: lines in the order of their numbers, a later
// line replacing an earlier one of the same number, a number alone erasing
// it, blank lines passed over. Read as Disk BASIC's line input reads it:
// control characters are dropped; a NUL (which would end the line in
// memory) or a byte above 0x7F (which would read as a keyword) is refused,
// and so is a line longer than BASIC_LINE_INPUT_LENGTH.
struct TokenisedProgram {
    std::vector<std::uint8_t> file;  // when problem is empty
    // What is wrong, naming the line: "line 20: ...", or "text line 3: ..."
    // for a line without a number.
    std::string problem;
};
TokenisedProgram tokenise_basic_listing(std::string_view listing);
// The file, or nothing when tokenise_basic_listing finds a problem.
std::optional<std::vector<std::uint8_t>> tokenise_basic_program(std::string_view listing);

}  // namespace vk
