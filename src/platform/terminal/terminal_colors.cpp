#include "platform/terminal/terminal_colors.h"

#include <array>

namespace vk::host {

namespace {

constexpr int PC_BLACK = 0;
constexpr int PC_BLUE = 1;
constexpr int PC_LIGHT_GREY = 7;
constexpr std::uint8_t INTENSITY_BIT = 0x08;
constexpr std::uint8_t BLINK_BIT = 0x80;

// Pairs cover every foreground and every background without the blink bit.
constexpr int BACKGROUNDS = 8;
constexpr int PAIRS_NEEDED_DIM = 8 * BACKGROUNDS;
constexpr int PAIRS_NEEDED_BRIGHT = 16 * BACKGROUNDS;

int foreground_of(std::uint8_t attr) { return attr & 0x07; }
int background_of(std::uint8_t attr) { return (attr >> 4) & 0x07; }

}  // namespace

ColourSupport colour_support(bool has_colours, int colours, int pairs, bool no_color) {
    ColourSupport support;
    support.colour = has_colours && !no_color && colours >= 8 && pairs >= PAIRS_NEEDED_DIM;
    support.bright = support.colour && colours >= 16 && pairs >= PAIRS_NEEDED_BRIGHT;
    return support;
}

int pc_to_ansi(int pc_colour) {
    static constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[static_cast<std::size_t>(pc_colour & 7)];
}

int colour_pair(int fg, int bg, bool bright) {
    // Light grey on black gets pair 0, which ncurses keeps as white on black and
    // returns to after every update: the PC's normal attribute costs nothing.
    return bg * (bright ? 16 : 8) + (fg ^ 7);
}

int colour_pair_count(bool bright) { return bright ? PAIRS_NEEDED_BRIGHT : PAIRS_NEEDED_DIM; }

CellStyle colour_style(std::uint8_t attr, bool bright) {
    CellStyle style;
    bool intense = (attr & INTENSITY_BIT) != 0;
    style.fg = pc_to_ansi(foreground_of(attr)) + (intense && bright ? 8 : 0);
    style.bg = pc_to_ansi(background_of(attr));
    style.bold = intense && !bright;
    style.blink = (attr & BLINK_BIT) != 0;
    style.pair = colour_pair(style.fg, style.bg, bright);
    return style;
}

// The monochrome adapter knows black on black (nothing shown), black on light
// grey (reverse) and foreground blue (underline); every other attribute is
// light on black. The intensity bit brightens, the blink bit blinks.
CellStyle mono_style(std::uint8_t attr) {
    CellStyle style;
    int fg = foreground_of(attr);
    int bg = background_of(attr);
    style.blink = (attr & BLINK_BIT) != 0;
    if (fg == PC_BLACK && bg == PC_BLACK) {
        style.hidden = true;
        style.blink = false;
        return style;
    }
    if (fg == PC_BLACK && bg == PC_LIGHT_GREY) {
        style.reverse = true;
        return style;
    }
    style.bold = (attr & INTENSITY_BIT) != 0;
    style.underline = fg == PC_BLUE;
    return style;
}

CellStyle cell_style(std::uint8_t attr, bool mono, const ColourSupport& support) {
    if (!mono) return colour_style(attr, support.bright);
    CellStyle style = mono_style(attr);
    if (support.colour) {
        style.fg = pc_to_ansi(PC_LIGHT_GREY);
        style.bg = pc_to_ansi(PC_BLACK);
        style.pair = colour_pair(style.fg, style.bg, support.bright);
    }
    return style;
}

}  // namespace vk::host
