#define NCURSES_NOMACROS 1
#include "platform/terminal/terminal_glyphs.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/cp437.h"
#include "support/captured_terminal.h"

namespace vk::host {
namespace {

using test::CapturedTerminal;

// A line-drawing set with the single lines and arrows only, as most terminals
// have, and one that also has the double lines.
const char* const SINGLE_LINES = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~++,,--..00";
const char* const DOUBLE_LINES = "qqxxllkkmmjjttuuvvwwnnCCDDBBAAGGFFHHIIRRYYEE";

TEST(TerminalGlyphs, Utf8ShowsEveryByteAsItsOwnGlyph) {
    CapturedTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    ASSERT_TRUE(locale_is_utf8());
    GlyphTable table = terminal_glyphs(true, SINGLE_LINES);
    for (int byte = 0; byte < 256; ++byte) {
        auto code = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(table[code].ch, static_cast<wchar_t>(cp437_to_unicode(code))) << byte;
        EXPECT_FALSE(table[code].line_drawing) << byte;
    }
}

TEST(TerminalGlyphs, AsciiLocaleDrawsFramesWithTheLineSetAndTheRestAsStandIns) {
    CapturedTerminal terminal("xterm-256color", 25, 80, false, "C");
    ASSERT_TRUE(terminal.ok());
    ASSERT_FALSE(locale_is_utf8());
    struct Row {
        std::uint8_t byte;
        const char* line_set;
        wchar_t ch;
        bool line_drawing;
    };
    const std::vector<Row> rows = {
        {0xC4, SINGLE_LINES, L'q', true},   // ─
        {0xB3, SINGLE_LINES, L'x', true},   // │
        {0xDA, SINGLE_LINES, L'l', true},   // ┌
        {0xD9, SINGLE_LINES, L'j', true},   // ┘
        {0xC3, SINGLE_LINES, L't', true},   // ├
        {0xB4, SINGLE_LINES, L'u', true},   // ┤
        {0xC2, SINGLE_LINES, L'w', true},   // ┬
        {0xC1, SINGLE_LINES, L'v', true},   // ┴
        {0xC9, SINGLE_LINES, L'l', true},   // ╔ without double lines: the single corner
        {0xCD, SINGLE_LINES, L'q', true},   // ═
        {0xCA, SINGLE_LINES, L'v', true},   // ╩
        {0xC9, DOUBLE_LINES, L'C', true},   // ╔ where the terminal has double lines
        {0xBA, DOUBLE_LINES, L'Y', true},   // ║
        {0xCC, DOUBLE_LINES, L'F', true},   // ╠
        {0xD5, DOUBLE_LINES, L'l', true},   // ╒ mixed: the single corner
        {0xC7, DOUBLE_LINES, L't', true},   // ╟
        {0xDB, SINGLE_LINES, L'0', true},   // █
        {0xDC, SINGLE_LINES, L'0', true},   // ▄
        {0xB1, SINGLE_LINES, L'a', true},   // ▒
        {0x10, SINGLE_LINES, L'+', true},   // ► the marker
        {0x18, SINGLE_LINES, L'-', true},   // ↑
        {0x19, SINGLE_LINES, L'.', true},   // ↓
        {0x1D, SINGLE_LINES, L'-', false},  // ↔
        {0x82, SINGLE_LINES, L'?', false},  // é
        {0xE3, SINGLE_LINES, L'?', false},  // π
        {0x01, SINGLE_LINES, L'?', false},  // ☺
        {0x7F, SINGLE_LINES, L'?', false},  // ⌂
        {0x00, SINGLE_LINES, L' ', false}, {'A', SINGLE_LINES, L'A', false},
    };
    for (const Row& row : rows) {
        TerminalGlyph glyph = terminal_glyphs(false, row.line_set)[row.byte];
        EXPECT_EQ(glyph.ch, row.ch) << std::hex << int(row.byte) << " " << row.line_set;
        EXPECT_EQ(glyph.line_drawing, row.line_drawing) << std::hex << int(row.byte);
    }
}

}  // namespace
}  // namespace vk::host
