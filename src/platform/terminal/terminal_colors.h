// How a PC text attribute looks on the terminal. In colour (video mode 3) the
// 16 PC colours become terminal colours, bright foregrounds the terminal's
// bright colours (or bold where it has only eight), the blink bit blink. In
// monochrome (mode 7) the attribute is read as the monochrome adapter reads
// it: normal, bright, reverse, underline, blink, or nothing shown.
#pragma once

#include <cstdint>

namespace vk::host {

// What the terminal can show.
struct ColourSupport {
    bool colour = false;  // colour pairs usable, and NO_COLOR not set
    bool bright = false;  // colours 8 to 15 exist for bright foregrounds
};

ColourSupport colour_support(bool has_colours, int colours, int pairs, bool no_color);

// The terminal's look for one attribute. fg and bg are terminal colour
// numbers (ANSI order, -1 in monochrome: the terminal's own colours) and pair
// the colour pair holding them (0 in monochrome).
struct CellStyle {
    int fg = -1;
    int bg = -1;
    int pair = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool hidden = false;  // drawn as a blank
};

// PC colour number (0 black, 1 blue, ... 4 red ...) to ANSI (1 red, 4 blue).
int pc_to_ansi(int pc_colour);
// The colour pair number for an ANSI foreground and background; light grey
// on black, the PC's normal attribute, is pair 0.
int colour_pair(int fg, int bg, bool bright);
// How many pairs colour_pair hands out (numbered 0 to that count - 1).
int colour_pair_count(bool bright);

CellStyle colour_style(std::uint8_t attr, bool bright);
CellStyle mono_style(std::uint8_t attr);
// The style a cell is drawn in: monochrome (video mode 7 or no colours) or
// colour. Monochrome on a terminal whose colours are started uses the light
// grey on black pair, since the default pair is black on black there.
CellStyle cell_style(std::uint8_t attr, bool mono, const ColourSupport& support);

}  // namespace vk::host
