#include "dump/dump_line.h"

namespace vk {

// Starts as dump_line_reset leaves it.
DumpLine dump_line = [] {
    DumpLine line;
    for (char& c : line.dump_chars) c = ' ';
    return line;
}();

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// The offset field: four upper-case hexadecimal digits, then the output's
// ":" or ": ".
std::string_view offset_field(const DumpOutput& output, std::uint16_t offset, char (&text)[8]) {
    for (int i = 0; i < 4; ++i) text[i] = HEX_DIGITS[(offset >> (12 - 4 * i)) & 0xF];
    std::size_t length = 4;
    for (const char* tail = output.offset_tail; *tail != '\0' && length < sizeof text; ++tail) text[length++] = *tail;
    return std::string_view(text, length);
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

void dump_add_byte(const DumpOutput& output, std::uint8_t b) {
    if (dump_line.at_line_start) {
        dump_line.at_line_start = false;
        char field[8];
        output.write(offset_field(output, dump_line.dump_offset, field));
        dump_line.dump_offset = static_cast<std::uint16_t>(dump_line.dump_offset + DUMP_BYTES_PER_LINE);
    }
    const char group[3] = {HEX_DIGITS[b >> 4], HEX_DIGITS[b & 0xF], ' '};
    output.write(std::string_view(group, 3));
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

std::string_view dump_chars_text() { return std::string_view(dump_line.dump_chars, DUMP_BYTES_PER_LINE); }

std::string dump_closing_text() {
    std::string text = dump_missing_groups() + "*";
    text += dump_chars_text();
    text += "*";
    dump_chars_reset();
    return text;
}

}  // namespace vk
