#include "platform/terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace vk::host {
namespace {

struct Look {
    int fg, bg;
    bool bold, blink, reverse, underline, hidden;
};

Look look_of(const CellStyle& style) {
    return {style.fg, style.bg, style.bold, style.blink, style.reverse, style.underline, style.hidden};
}

bool operator==(const Look& a, const Look& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse &&
           a.underline == b.underline && a.hidden == b.hidden;
}

std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << "fg " << look.fg << " bg " << look.bg << (look.bold ? " bold" : "") << (look.blink ? " blink" : "")
               << (look.reverse ? " reverse" : "") << (look.underline ? " underline" : "")
               << (look.hidden ? " hidden" : "");
}

TEST(TerminalColors, PcColoursSwapRedAndBlueAgainstAnsi) {
    const std::vector<int> ansi = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(pc_to_ansi(pc), ansi[static_cast<std::size_t>(pc)]) << pc;
}

TEST(TerminalColors, ColourAttributes) {
    struct Row {
        std::uint8_t attr;
        Look bright16;
        Look eight;
    };
    const std::vector<Row> rows = {
        {0x07, {7, 0, false, false, false, false, false}, {7, 0, false, false, false, false, false}},
        {0x0F, {15, 0, false, false, false, false, false}, {7, 0, true, false, false, false, false}},
        {0x01, {4, 0, false, false, false, false, false}, {4, 0, false, false, false, false, false}},
        {0x04, {1, 0, false, false, false, false, false}, {1, 0, false, false, false, false, false}},
        {0x1E, {11, 4, false, false, false, false, false}, {3, 4, true, false, false, false, false}},
        {0x4F, {15, 1, false, false, false, false, false}, {7, 1, true, false, false, false, false}},
        {0x20, {0, 2, false, false, false, false, false}, {0, 2, false, false, false, false, false}},
        {0x70, {0, 7, false, false, false, false, false}, {0, 7, false, false, false, false, false}},
        {0x03, {6, 0, false, false, false, false, false}, {6, 0, false, false, false, false, false}},
        {0x9C, {9, 4, false, true, false, false, false}, {1, 4, true, true, false, false, false}},
        {0xF0, {0, 7, false, true, false, false, false}, {0, 7, false, true, false, false, false}},
        {0x00, {0, 0, false, false, false, false, false}, {0, 0, false, false, false, false, false}},
        {0x08, {8, 0, false, false, false, false, false}, {0, 0, true, false, false, false, false}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(look_of(colour_style(row.attr, true)), row.bright16) << std::hex << int(row.attr);
        EXPECT_EQ(look_of(colour_style(row.attr, false)), row.eight) << std::hex << int(row.attr);
    }
}

TEST(TerminalColors, MonochromeAdapterRules) {
    struct Row {
        std::uint8_t attr;
        Look look;
    };
    const std::vector<Row> rows = {
        {0x07, {-1, -1, false, false, false, false, false}},  // normal
        {0x0F, {-1, -1, true, false, false, false, false}},   // bright
        {0x87, {-1, -1, false, true, false, false, false}},   // blinking
        {0x70, {-1, -1, false, false, true, false, false}},   // reverse
        {0xF0, {-1, -1, false, true, true, false, false}},    // blinking reverse
        {0x01, {-1, -1, false, false, false, true, false}},   // underline
        {0x09, {-1, -1, true, false, false, true, false}},    // bright underline
        {0x00, {-1, -1, false, false, false, false, true}},   // nothing shown
        {0x08, {-1, -1, false, false, false, false, true}},  {0x80, {-1, -1, false, false, false, false, true}},
        {0x1F, {-1, -1, true, false, false, false, false}},  // other backgrounds are black
        {0x0E, {-1, -1, true, false, false, false, false}},  // other colours are light
    };
    for (const Row& row : rows) EXPECT_EQ(look_of(mono_style(row.attr)), row.look) << std::hex << int(row.attr);
}

TEST(TerminalColors, EveryAttributeHasItsOwnPairWithinTheCount) {
    for (bool bright : {true, false}) {
        std::set<std::pair<int, int>> colours;
        std::set<int> pairs;
        for (int attr = 0; attr < 256; ++attr) {
            CellStyle style = colour_style(static_cast<std::uint8_t>(attr), bright);
            EXPECT_GE(style.pair, 0);
            EXPECT_LT(style.pair, colour_pair_count(bright));
            colours.insert({style.fg, style.bg});
            pairs.insert(style.pair);
        }
        EXPECT_EQ(pairs.size(), colours.size()) << "bright " << bright;
    }
    EXPECT_EQ(colour_style(0x07, true).pair, 0);  // the pair ncurses falls back to
    EXPECT_EQ(colour_style(0x07, false).pair, 0);
}

TEST(TerminalColors, MonochromeOnAColourTerminalDrawsLightGreyOnBlack) {
    ColourSupport support{true, true};
    CellStyle style = cell_style(0x70, true, support);
    EXPECT_TRUE(style.reverse);
    EXPECT_EQ(style.pair, 0);
    EXPECT_EQ(cell_style(0x07, true, ColourSupport{}).pair, 0);
    EXPECT_EQ(cell_style(0x1E, false, support).pair, colour_pair(11, 4, true));
}

TEST(TerminalColors, WhatTheTerminalSupports) {
    struct Row {
        bool has;
        int colours, pairs;
        bool no_color;
        bool colour, bright;
    };
    const std::vector<Row> rows = {
        {true, 256, 65536, false, true, true},   // xterm-256color
        {true, 8, 64, false, true, false},       // linux console, screen
        {true, 16, 64, false, true, false},      // not enough pairs for bright colours
        {true, 256, 65536, true, false, false},  // NO_COLOR
        {false, 0, 0, false, false, false},      // vt100
        {true, 8, 63, false, false, false},
    };
    for (const Row& row : rows) {
        ColourSupport support = colour_support(row.has, row.colours, row.pairs, row.no_color);
        EXPECT_EQ(support.colour, row.colour) << row.colours << "/" << row.pairs << "/" << row.no_color;
        EXPECT_EQ(support.bright, row.bright) << row.colours << "/" << row.pairs << "/" << row.no_color;
    }
}

}  // namespace
}  // namespace vk::host
