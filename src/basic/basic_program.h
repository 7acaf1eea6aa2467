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

// A program listing (lines "NUMBER TEXT", ended by CR, LF or CR LF) as the
// file Disk BASIC saves for it: lines in the order of their numbers, a later
// line replacing an earlier one of the same number, a number alone erasing
// it, blank lines passed over. Nothing when a line has no line number or
// one above 63999, or the program would not fit in memory.
std::optional<std::vector<std::uint8_t>> tokenise_basic_program(std::string_view listing);

}  // namespace vk
