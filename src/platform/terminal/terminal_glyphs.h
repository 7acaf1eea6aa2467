// What the terminal shows for each code page 437 byte. Under a UTF-8 locale
// every byte shows as its own Unicode glyph. Under any other locale a glyph
// the locale can encode still shows as itself; the lines, corners and
// junctions of the frames go through the terminal's line-drawing set, the
// blocks, arrows and marker through their nearest line-drawing or ASCII
// stand-ins, and everything else shows as one fixed stand-in, so that every
// cell stays one column wide and the screen keeps its shape.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vk::host {

// The character shown in a non-UTF-8 locale for a glyph it cannot encode.
constexpr char GLYPH_STAND_IN = '?';

// How the terminal shows one byte: a character, drawn from the terminal's
// line-drawing set when line_drawing is set.
struct TerminalGlyph {
    wchar_t ch = L' ';
    bool line_drawing = false;
};

using GlyphTable = std::array<TerminalGlyph, 256>;

// The nearest stand-in of a byte's glyph: a letter of the terminal
// line-drawing set (the letters of terminfo's acsc: 'q' horizontal line, 'l'
// upper left corner ...), for double lines the double-line letter to prefer
// when the terminal has it, or else an ASCII character. All 0: the fixed
// stand-in.
struct GlyphStandIn {
    char line = 0;
    char double_line = 0;
    char ascii = 0;
};

GlyphStandIn glyph_stand_in(std::uint8_t byte);

// Whether the current locale's character set is UTF-8.
bool locale_is_utf8();

// The table for the current locale and the current ncurses terminal, whose
// line-drawing set is terminal_line_set (terminfo's acsc: pairs of a letter
// and what the terminal sends for it).
GlyphTable terminal_glyphs(bool utf8, const std::string& terminal_line_set);
// The same for the current locale and the current ncurses terminal's own set.
GlyphTable current_terminal_glyphs();

}  // namespace vk::host
