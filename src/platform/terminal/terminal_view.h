// Draws the text-screen model on the current ncurses screen, sending only
// what changed. The view keeps its own copy of what the terminal shows, so
// an unchanged cell costs nothing; ncurses then sends the changed cells with
// as few cursor moves and attribute changes as it can. A terminal smaller
// than 80 x 25 shows the part that fits; after a resize or a return from a
// child program everything is drawn again.
#pragma once

#include <array>
#include <cstdint>

#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/text_screen.h"

namespace vk::host {

// Starts colours on the current ncurses screen and defines the colour pairs
// the cell styles use. no_color: the user asked for no colours (NO_COLOR).
ColourSupport start_terminal_colours(bool no_color);

class TerminalView {
public:
    // Call it once ncurses has a screen: the glyphs follow the locale and
    // that screen's terminal.
    explicit TerminalView(ColourSupport support) : support_(support), glyphs_(current_terminal_glyphs()) {}

    // Brings the terminal in line with the model.
    void draw(const TextScreen& screen);
    // Forgets what the terminal shows: the next draw sends the whole screen.
    void invalidate() {
        valid_ = false;
        cursor_visibility_ = -1;
    }

private:
    bool same_as_shown(const TextScreen& screen, int row, int col) const;
    void draw_run(const TextScreen& screen, int row, int first, int end, bool mono);
    void place_cursor(const TextScreen& screen, int rows, int cols);

    ColourSupport support_;
    GlyphTable glyphs_;
    bool valid_ = false;  // shown_ and the terminal agree
    std::array<std::uint8_t, SCREEN_BYTES> shown_{};
    int rows_ = 0;  // terminal size at the last draw
    int cols_ = 0;
    bool mono_ = false;           // monochrome at the last draw
    int cursor_visibility_ = -1;  // what curs_set was last given
};

}  // namespace vk::host
