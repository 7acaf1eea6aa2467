#include <cstdio>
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

// A listing line as Disk BASIC's line input takes it: control characters
// dropped; a problem for a NUL, a byte above 0x7F or a line too long.
std::string line_input(std::string_view line, std::string& problem) {
    std::string kept;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            problem = "holds a NUL byte, which ends a line in memory";
            return kept;
        }
        if (byte >= 0x80) {
            char text[80];
            std::snprintf(text, sizeof text, "holds byte 0x%02X, which Disk BASIC would read as a keyword", byte);
            problem = text;
            return kept;
        }
        if (byte >= 0x20) kept += c;
    }
    if (kept.size() > BASIC_LINE_INPUT_LENGTH) {
        problem = "longer than the " + std::to_string(BASIC_LINE_INPUT_LENGTH) + " characters Disk BASIC takes";
    }
    return kept;
}

// Takes listing line text_line into lines; "" or what is wrong with it.
std::string take_line(std::string_view raw, unsigned text_line, std::map<unsigned, std::string>& lines) {
    std::string problem;
    const std::string line = line_input(raw, problem);
    std::size_t at = line.find_first_not_of(' ');
    unsigned number = 0;
    bool numbered = at != std::string::npos && is_digit(line[at]);
    for (; numbered && at < line.size() && is_digit(line[at]); ++at) {
        number = number * 10 + static_cast<unsigned>(line[at] - '0');
        if (number > BASIC_LAST_LINE_NUMBER) numbered = false;
    }
    const std::string where = numbered ? "line " + std::to_string(number) : "text line " + std::to_string(text_line);
    if (!problem.empty()) return where + ": " + problem;
    if (line.find_first_not_of(' ') == std::string::npos) return "";  // blank
    if (!numbered) {
        return where + (number > BASIC_LAST_LINE_NUMBER ? ": line number above 63999" : ": no line number");
    }
    while (at < line.size() && line[at] == ' ') ++at;
    const std::string text = crunch_line(std::string_view(line).substr(at));
    if (text.empty()) {
        lines.erase(number);
    } else {
        lines[number] = text;
    }
    return "";
}

void put_word(std::vector<std::uint8_t>& out, unsigned word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

}  // namespace

TokenisedProgram tokenise_basic_listing(std::string_view listing) {
    TokenisedProgram result;
    std::map<unsigned, std::string> lines;
    for (unsigned text_line = 1; !listing.empty(); ++text_line) {
        const std::size_t end = listing.find_first_of("\r\n");
        result.problem = take_line(listing.substr(0, end), text_line, lines);
        if (!result.problem.empty()) return result;
        if (end == std::string_view::npos) break;
        const bool cr_lf = listing[end] == '\r' && end + 1 < listing.size() && listing[end + 1] == '\n';
        listing.remove_prefix(end + (cr_lf ? 2 : 1));
    }
    std::vector<std::uint8_t>& file = result.file;
    file = {FUNCTION_PREFIX, 0, 0};
    unsigned address = DISK_BASIC_PROGRAM_START;
    for (const auto& [number, text] : lines) {
        address += static_cast<unsigned>(4 + text.size() + 1);
        if (address > 0xFFFF) {
            result.problem = "line " + std::to_string(number) + ": the program no longer fits in memory";
            return result;
        }
        put_word(file, address);
        put_word(file, number);
        file.insert(file.end(), text.begin(), text.end());
        file.push_back(0);
    }
    put_word(file, 0);
    const std::size_t length = file.size() - 3;
    file[1] = static_cast<std::uint8_t>(length >> 8);
    file[2] = static_cast<std::uint8_t>(length & 0xFF);
    return result;
}

std::optional<std::vector<std::uint8_t>> tokenise_basic_program(std::string_view listing) {
    TokenisedProgram program = tokenise_basic_listing(listing);
    if (!program.problem.empty()) return std::nullopt;
    return std::move(program.file);
}

}  // namespace vk
