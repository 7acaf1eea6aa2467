#define NCURSES_NOMACROS 1
#include "platform/terminal/terminal_glyphs.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>

#include <climits>
#include <cwchar>
#include <string_view>

#include "platform/base/cp437.h"

namespace vk::host {

namespace {

struct StandInRow {
    std::uint8_t byte;
    GlyphStandIn stand_in;
};

// Lines, corners and junctions by their shape; a frame of mixed single and
// double lines takes the single-line shapes. Blocks show as the solid block
// or the checker board, arrows and the marker triangles as the arrows.
// clang-format off
constexpr StandInRow STAND_INS[] = {
    // single lines
    {0xB3, {'x', 0, 0}}, {0xB4, {'u', 0, 0}}, {0xBF, {'k', 0, 0}}, {0xC0, {'m', 0, 0}},
    {0xC1, {'v', 0, 0}}, {0xC2, {'w', 0, 0}}, {0xC3, {'t', 0, 0}}, {0xC4, {'q', 0, 0}},
    {0xC5, {'n', 0, 0}}, {0xD9, {'j', 0, 0}}, {0xDA, {'l', 0, 0}},
    // double lines
    {0xB9, {'u', 'G', 0}}, {0xBA, {'x', 'Y', 0}}, {0xBB, {'k', 'B', 0}}, {0xBC, {'j', 'A', 0}},
    {0xC8, {'m', 'D', 0}}, {0xC9, {'l', 'C', 0}}, {0xCA, {'v', 'H', 0}}, {0xCB, {'w', 'I', 0}},
    {0xCC, {'t', 'F', 0}}, {0xCD, {'q', 'R', 0}}, {0xCE, {'n', 'E', 0}},
    // single and double lines mixed
    {0xB5, {'u', 0, 0}}, {0xB6, {'u', 0, 0}}, {0xB7, {'k', 0, 0}}, {0xB8, {'k', 0, 0}},
    {0xBD, {'j', 0, 0}}, {0xBE, {'j', 0, 0}}, {0xC6, {'t', 0, 0}}, {0xC7, {'t', 0, 0}},
    {0xCF, {'v', 0, 0}}, {0xD0, {'v', 0, 0}}, {0xD1, {'w', 0, 0}}, {0xD2, {'w', 0, 0}},
    {0xD3, {'m', 0, 0}}, {0xD4, {'m', 0, 0}}, {0xD5, {'l', 0, 0}}, {0xD6, {'l', 0, 0}},
    {0xD7, {'n', 0, 0}}, {0xD8, {'n', 0, 0}},
    // shades and blocks
    {0xB0, {'a', 0, 0}}, {0xB1, {'a', 0, 0}}, {0xB2, {'a', 0, 0}}, {0xDB, {'0', 0, 0}},
    {0xDC, {'0', 0, 0}}, {0xDD, {'0', 0, 0}}, {0xDE, {'0', 0, 0}}, {0xDF, {'0', 0, 0}},
    {0xFE, {'0', 0, 0}},
    // arrows and the marker triangles
    {0x10, {'+', 0, 0}}, {0x11, {',', 0, 0}}, {0x1E, {'-', 0, 0}}, {0x1F, {'.', 0, 0}},
    {0x18, {'-', 0, 0}}, {0x19, {'.', 0, 0}}, {0x1A, {'+', 0, 0}}, {0x1B, {',', 0, 0}},
    {0x12, {0, 0, '|'}}, {0x17, {0, 0, '|'}}, {0x1D, {0, 0, '-'}},
};
// clang-format on

// Whether the terminal's line-drawing set has the letter (acsc is a string
// of pairs: the letter, then what the terminal sends for it).
bool line_set_has(const std::string& line_set, char letter) {
    for (std::size_t at = 0; at < line_set.size(); at += 2)
        if (line_set[at] == letter) return true;
    return false;
}

// The line-drawing cell ncurses keeps for a letter: the letter with the
// alternate character set, or its own ASCII fallback.
TerminalGlyph line_drawing(char letter) {
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = 0;
    short pair = 0;
    getcchar(NCURSES_WACS(letter), text, &attrs, &pair, nullptr);
    return {text[0], (attrs & A_ALTCHARSET) != 0};
}

// Whether the locale encodes the code point as one character one column wide.
bool locale_encodes(char32_t code_point) {
    wchar_t wide = static_cast<wchar_t>(code_point);
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1) && wcwidth(wide) == 1;
}

}  // namespace

GlyphStandIn glyph_stand_in(std::uint8_t byte) {
    for (const StandInRow& row : STAND_INS)
        if (row.byte == byte) return row.stand_in;
    return {};
}

bool locale_is_utf8() {
    std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

GlyphTable terminal_glyphs(bool utf8, const std::string& terminal_line_set) {
    GlyphTable table;
    for (int byte = 0; byte < 256; ++byte) {
        auto code = static_cast<std::uint8_t>(byte);
        char32_t code_point = cp437_to_unicode(code);
        TerminalGlyph& glyph = table[code];
        if (utf8 || code_point < 0x80 || locale_encodes(code_point)) {
            glyph = {static_cast<wchar_t>(code_point), false};
            continue;
        }
        GlyphStandIn stand_in = glyph_stand_in(code);
        if (stand_in.double_line != 0 && line_set_has(terminal_line_set, stand_in.double_line))
            glyph = line_drawing(stand_in.double_line);
        else if (stand_in.line != 0)
            glyph = line_drawing(stand_in.line);
        else
            glyph = {static_cast<wchar_t>(stand_in.ascii != 0 ? stand_in.ascii : GLYPH_STAND_IN), false};
    }
    return table;
}

GlyphTable current_terminal_glyphs() {
    char* line_set = tigetstr("acsc");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo answers (char*)-1 for a name that is no string
    bool has_line_set = line_set != nullptr && line_set != reinterpret_cast<char*>(-1);
    return terminal_glyphs(locale_is_utf8(), has_line_set ? line_set : "");
}

}  // namespace vk::host
