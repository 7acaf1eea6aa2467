#include <map>

#include "basic/basic_program.h"
#include "basic/basic_tokens.h"

namespace vk {

namespace {

// A line's text with its keywords as tokens.
std::string crunch_line(std::string_view text) {
    std::string out;
    bool in_string = false;
    bool in_data = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_string || c == '"') {
            // A quote opens a string, the next one closes it.
            if (c == '"') in_string = !in_string;
            out += c;
            ++i;
            continue;
        }
        if (in_data) {
            // DATA items run to the end of the statement.
            if (c == ':') in_data = false;
            out += c;
            ++i;
            continue;
        }
        if (c == '?') {
            out += static_cast<char>(TOKEN_PRINT);
            ++i;
            continue;
        }
        const auto keyword = keyword_at(text.substr(i));
        if (!keyword) {
            out += c;
            ++i;
            continue;
        }
        if (keyword->function) {
            out += static_cast<char>(FUNCTION_PREFIX);
        } else if (keyword->token == TOKEN_APOSTROPHE || keyword->token == TOKEN_ELSE) {
            out += ':';
        }
        out += static_cast<char>(keyword->token);
        i += keyword->text.size();
        if (keyword->function) continue;
        if (keyword->token == TOKEN_REM || keyword->token == TOKEN_APOSTROPHE) {
            out += text.substr(i);  // a remark runs to the end of the line
            break;
        }
        if (keyword->token == TOKEN_DATA) in_data = true;
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes one listing line into lines; false when it is not a program line.
bool take_line(std::string_view line, std::map<unsigned, std::string>& lines) {
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return true;  // blank
    if (!is_digit(line[at])) return false;
    unsigned number = 0;
    for (; at < line.size() && is_digit(line[at]); ++at) {
        number = number * 10 + static_cast<unsigned>(line[at] - '0');
        if (number > BASIC_LAST_LINE_NUMBER) return false;
    }
    while (at < line.size() && line[at] == ' ') ++at;
    const std::string text = crunch_line(line.substr(at));
    if (text.empty()) {
        lines.erase(number);
    } else {
        lines[number] = text;
    }
    return true;
}

void put_word(std::vector<std::uint8_t>& out, unsigned word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> tokenise_basic_program(std::string_view listing) {
    std::map<unsigned, std::string> lines;
    while (!listing.empty()) {
        const std::size_t end = listing.find_first_of("\r\n");
        const std::string_view line = listing.substr(0, end);
        if (!take_line(line, lines)) return std::nullopt;
        if (end == std::string_view::npos) break;
        const bool cr_lf = listing[end] == '\r' && end + 1 < listing.size() && listing[end + 1] == '\n';
        listing.remove_prefix(end + (cr_lf ? 2 : 1));
    }
    std::vector<std::uint8_t> file = {FUNCTION_PREFIX, 0, 0};
    unsigned address = DISK_BASIC_PROGRAM_START;
    for (const auto& [number, text] : lines) {
        address += static_cast<unsigned>(4 + text.size() + 1);
        if (address > 0xFFFF) return std::nullopt;
        put_word(file, address);
        put_word(file, number);
        file.insert(file.end(), text.begin(), text.end());
        file.push_back(0);
    }
    put_word(file, 0);
    const std::size_t length = file.size() - 3;
    if (length > 0xFFFF) return std::nullopt;
    file[1] = static_cast<std::uint8_t>(length >> 8);
    file[2] = static_cast<std::uint8_t>(length & 0xFF);
    return file;
}

}  // namespace vk
