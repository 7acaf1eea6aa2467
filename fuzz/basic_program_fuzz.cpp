// The BASIC lister and tokeniser on any bytes.
//
// Input: the first byte chooses; the rest is either a saved program (0xFF,
// a length, lines) for the lister or a listing (text) for the tokeniser.
//
// Lister: it never reads outside the file. A listing it gives that is
// unambiguous (see unambiguous below) tokenises, and that program lists as the same listing again.
// Tokeniser: a listing it takes lists, and the listing of what it made
// tokenises to a program of that same listing: listing and tokenising meet
// in one fixed point. A listing it refuses says which line.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "basic/basic_program.h"

namespace {

using namespace vk;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Whether listing has one reading: each line "NUMBER TEXT" with numbers up
// to 63999 rising, text that begins with no blank and holds only printing ASCII
// (no "!", the lister's mark for a token BASIC does not assign, and no "?",
// which a program may hold as itself but which the tokeniser reads as
// PRINT), no line longer than the line input takes.
bool unambiguous(std::string_view listing) {
    long last = -1;
    while (!listing.empty()) {
        const std::size_t end = listing.find('\n');
        if (end == std::string_view::npos) return false;
        const std::string_view line = listing.substr(0, end);
        listing.remove_prefix(end + 1);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank + 1 >= line.size() || line[blank + 1] == ' ') return false;
        if (line.size() > BASIC_LINE_INPUT_LENGTH) return false;
        long number = 0;
        for (const char digit : line.substr(0, blank)) {
            if (digit < '0' || digit > '9') return false;
            number = number * 10 + (digit - '0');
        }
        if (blank == 0 || number <= last || number > BASIC_LAST_LINE_NUMBER) return false;
        last = number;
        for (const char c : line) {
            if (c < 0x20 || c > 0x7E || c == '!' || c == '?') return false;
        }
    }
    return true;
}

// A program the tokeniser made lists; that listing, where the line input
// still takes it (a keyword lists longer than the "?" or the token it was
// typed as, so a line can grow past what may be typed), tokenises to a
// program that lists the same.
void check_fixed_point(const std::vector<std::uint8_t>& program) {
    const auto listing = list_basic_program(program);
    check(listing.has_value());
    const TokenisedProgram again = tokenise_basic_listing(*listing);
    if (!again.problem.empty()) {
        check(again.problem.find("longer than") != std::string::npos);
        return;
    }
    check(list_basic_program(again.file) == listing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] & 1) {
        const auto listing = list_basic_program(rest);
        if (listing && unambiguous(*listing)) {
            const TokenisedProgram program = tokenise_basic_listing(*listing);
            check(program.problem.empty());
            check(list_basic_program(program.file) == listing);
            check_fixed_point(program.file);
        }
    } else {
        const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
        const TokenisedProgram program = tokenise_basic_listing(text);
        if (program.problem.empty()) {
            check_fixed_point(program.file);
        } else {
            check(program.problem.rfind("line ", 0) == 0 || program.problem.rfind("text line ", 0) == 0);
        }
    }
    return 0;
}
