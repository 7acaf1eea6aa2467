#include "basic/basic_tokens.h"

#include <array>
#include <cstddef>

namespace vk {

namespace {

// Statement tokens, from 0x80 in order: Color BASIC to 0xB4, Extended Color
// BASIC to 0xCD, Disk BASIC to 0xE1, Super Extended BASIC to 0xF8.
constexpr std::array<std::string_view, 121> STATEMENTS = {
    "FOR",    "GO",      "REM",    "'",       "ELSE",    "IF",     "DATA",   "PRINT",    // 80
    "ON",     "INPUT",   "END",    "NEXT",    "DIM",     "READ",   "RUN",    "RESTORE",  // 88
    "RETURN", "STOP",    "POKE",   "CONT",    "LIST",    "CLEAR",  "NEW",    "CLOAD",    // 90
    "CSAVE",  "OPEN",    "CLOSE",  "LLIST",   "SET",     "RESET",  "CLS",    "MOTOR",    // 98
    "SOUND",  "AUDIO",   "EXEC",   "SKIPF",   "TAB(",    "TO",     "SUB",    "THEN",     // A0
    "NOT",    "STEP",    "OFF",    "+",       "-",       "*",      "/",      "^",        // A8
    "AND",    "OR",      ">",      "=",       "<",       "DEL",    "EDIT",   "TRON",     // B0
    "TROFF",  "DEF",     "LET",    "LINE",    "PCLS",    "PSET",   "PRESET", "SCREEN",   // B8
    "PCLEAR", "COLOR",   "CIRCLE", "PAINT",   "GET",     "PUT",    "DRAW",   "PCOPY",    // C0
    "PMODE",  "PLAY",    "DLOAD",  "RENUM",   "FN",      "USING",  "DIR",    "DRIVE",    // C8
    "FIELD",  "FILES",   "KILL",   "LOAD",    "LSET",    "MERGE",  "RENAME", "RSET",     // D0
    "SAVE",   "WRITE",   "VERIFY", "UNLOAD",  "DSKINI",  "BACKUP", "COPY",   "DSKI$",    // D8
    "DSKO$",  "DOS",     "WIDTH",  "PALETTE", "HSCREEN", "LPOKE",  "HCLS",   "HCOLOR",   // E0
    "HPAINT", "HCIRCLE", "HLINE",  "HGET",    "HPUT",    "HBUFF",  "HPRINT", "ERR",      // E8
    "BRK",    "LOCATE",  "HSTAT",  "HSET",    "HRESET",  "HDRAW",  "CMP",    "RGB",      // F0
    "ATTR",                                                                              // F8
};

// Function tokens (after 0xFF), from 0x80 in order: Color BASIC to 0x93,
// Extended Color BASIC to 0xA1, Disk BASIC to 0xA7, Super Extended BASIC to
// 0xAC.
constexpr std::array<std::string_view, 45> FUNCTIONS = {
    "SGN",    "INT",     "ABS",    "USR",  "RND",   "SIN",    "PEEK",  "LEN",     // 80
    "STR$",   "VAL",     "ASC",    "CHR$", "EOF",   "JOYSTK", "LEFT$", "RIGHT$",  // 88
    "MID$",   "POINT",   "INKEY$", "MEM",  "ATN",   "COS",    "TAN",   "EXP",     // 90
    "FIX",    "LOG",     "POS",    "SQR",  "HEX$",  "VARPTR", "INSTR", "TIMER",   // 98
    "PPOINT", "STRING$", "CVN",    "FREE", "LOC",   "LOF",    "MKN$",  "AS",      // A0
    "LPEEK",  "BUTTON",  "HPOINT", "ERNO", "ERLIN",                               // A8
};

template <std::size_t N>
std::optional<std::string_view> keyword_of(const std::array<std::string_view, N>& table, std::uint8_t token) {
    if (token < FIRST_TOKEN) return std::nullopt;
    const std::size_t index = token - FIRST_TOKEN;
    if (index >= N) return std::nullopt;
    return table[index];
}

// Keeps candidate in best when it is longer than what best holds.
template <std::size_t N>
void longest_in(const std::array<std::string_view, N>& table, bool function, std::string_view text,
                std::optional<BasicKeyword>& best) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view keyword = table[i];
        if (!text.starts_with(keyword)) continue;
        if (best && best->text.size() >= keyword.size()) continue;
        best = BasicKeyword{function, static_cast<std::uint8_t>(FIRST_TOKEN + i), keyword};
    }
}

}  // namespace

std::optional<std::string_view> statement_keyword(std::uint8_t token) {
    return token == FUNCTION_PREFIX ? std::nullopt : keyword_of(STATEMENTS, token);
}

std::optional<std::string_view> function_keyword(std::uint8_t token) { return keyword_of(FUNCTIONS, token); }

std::optional<BasicKeyword> keyword_at(std::string_view text) {
    std::optional<BasicKeyword> best;
    longest_in(STATEMENTS, false, text, best);
    longest_in(FUNCTIONS, true, text, best);
    return best;
}

}  // namespace vk
