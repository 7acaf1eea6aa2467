#include "dump/dump_line.h"

#include <cctype>
#include <cstdio>

namespace vk {

// Starts as dump_line_reset leaves it.
DumpLine dump_line = [] {
    DumpLine line;
    for (char& c : line.dump_chars) c = ' ';
    return line;
}();

namespace {

// Formats value with format and converts the hexadecimal digits to upper case.
std::string upper_hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

void dump_chars_reset() {
    for (char& c : dump_line.dump_chars) c = ' ';
}

void dump_line_reset() {
    dump_line.dump_offset = 0;
    dump_line.dump_count = 0;
    dump_line.at_line_start = true;
    dump_chars_reset();
}

char dump_char_of(std::uint8_t b) { return b >= 32 && b <= 126 ? static_cast<char>(b) : '.'; }

void dump_add_byte(const DumpOutput& output, std::uint8_t b) {
    if (dump_line.at_line_start) {
        dump_line.at_line_start = false;
        output.write(upper_hex(output.offset_format, dump_line.dump_offset));
        dump_line.dump_offset = static_cast<std::uint16_t>(dump_line.dump_offset + DUMP_BYTES_PER_LINE);
    }
    output.write(upper_hex("%02x ", b));
    dump_line.dump_chars[dump_line.dump_count] = dump_char_of(b);
    ++dump_line.dump_count;
    if (dump_line.dump_count >= DUMP_BYTES_PER_LINE) {
        output.end_line();
        dump_line.at_line_start = true;
        dump_line.dump_count = 0;
    }
}

std::string dump_missing_groups() {
    if (dump_line.dump_count >= DUMP_BYTES_PER_LINE) return {};
    return std::string(static_cast<std::size_t>((DUMP_BYTES_PER_LINE - dump_line.dump_count) * 3), ' ');
}

std::string_view dump_chars_text() {
    return std::string_view(dump_line.dump_chars, DUMP_BYTES_PER_LINE);
}

std::string dump_closing_text() {
    std::string text = dump_missing_groups() + "*";
    text += dump_chars_text();
    text += "*";
    dump_chars_reset();
    return text;
}

}  // namespace vk
