#include "basic/basic_program.h"
#include "basic/basic_tokens.h"

namespace vk {

namespace {

constexpr std::size_t HEADER_BYTES = 3;

// Shown for a token no BASIC assigns.
constexpr std::string_view UNKNOWN_KEYWORD = "!";

// Appends the text of one line, from its first byte after the line number
// to the byte before its closing 0.
void list_line_text(std::span<const std::uint8_t> text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t b = text[i];
        if (b == ':' && i + 1 < text.size() && (text[i + 1] == TOKEN_APOSTROPHE || text[i + 1] == TOKEN_ELSE)) {
            continue;  // the colon stored before ' and ELSE
        }
        if (b == FUNCTION_PREFIX) {
            const auto keyword = i + 1 < text.size() ? function_keyword(text[++i]) : std::nullopt;
            out += keyword.value_or(UNKNOWN_KEYWORD);
        } else if (b >= FIRST_TOKEN) {
            out += statement_keyword(b).value_or(UNKNOWN_KEYWORD);
        } else {
            out += static_cast<char>(b);
        }
    }
}

}  // namespace

std::optional<std::string> list_basic_program(std::span<const std::uint8_t> content) {
    if (content.size() < HEADER_BYTES || content[0] != FUNCTION_PREFIX) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(content[1]) << 8 | content[2];
    if (length > content.size() - HEADER_BYTES) return std::nullopt;
    const std::span<const std::uint8_t> program = content.subspan(HEADER_BYTES, length);
    std::string out;
    std::size_t at = 0;
    // A program whose last line runs to the end without the closing
    // next-line address of 0 is taken as ended there.
    while (at + 2 <= program.size()) {
        if (program[at] == 0 && program[at + 1] == 0) break;
        if (at + 4 > program.size()) return std::nullopt;
        const unsigned number = static_cast<unsigned>(program[at + 2]) << 8 | program[at + 3];
        std::size_t end = at + 4;
        while (end < program.size() && program[end] != 0) ++end;
        if (end == program.size()) return std::nullopt;
        out += std::to_string(number);
        out += ' ';
        list_line_text(program.subspan(at + 4, end - at - 4), out);
        out += '\n';
        at = end + 1;
    }
    return out;
}

}  // namespace vk
