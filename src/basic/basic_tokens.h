// The keywords of the CoCo's BASIC and the bytes a program stores for them:
// one table for Color BASIC, Extended Color BASIC, Disk BASIC and the CoCo
// 3's Super Extended BASIC. Statement keywords (and the operators) are one
// byte from 0x80 up; function keywords are 0xFF followed by a byte from 0x80
// up. Listing and tokenising both read this table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vk {

constexpr std::uint8_t FUNCTION_PREFIX = 0xFF;
constexpr std::uint8_t FIRST_TOKEN = 0x80;

// Statement tokens the listing and the tokeniser treat specially.
constexpr std::uint8_t TOKEN_REM = 0x82;
constexpr std::uint8_t TOKEN_APOSTROPHE = 0x83;  // ' : stored after a colon
constexpr std::uint8_t TOKEN_ELSE = 0x84;        // stored after a colon
constexpr std::uint8_t TOKEN_DATA = 0x86;
constexpr std::uint8_t TOKEN_PRINT = 0x87;  // also what ? stands for

struct BasicKeyword {
    bool function;  // stored as 0xFF, then token
    std::uint8_t token;
    std::string_view text;
};

// The keyword of statement token (0x80 and up), or of function token (the
// byte after 0xFF); nothing for a byte no BASIC assigns.
std::optional<std::string_view> statement_keyword(std::uint8_t token);
std::optional<std::string_view> function_keyword(std::uint8_t token);

// The longest keyword that text begins with, upper case as BASIC stores it.
std::optional<BasicKeyword> keyword_at(std::string_view text);

}  // namespace vk
