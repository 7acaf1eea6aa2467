#include "ui/zones.h"

#include "ui/video.h"
#include "ui/window.h"

namespace vk {

namespace {

enum class Junction { Left, Right, Top, Bottom };

struct JunctionPlace {
    int row, col;
    Junction kind;
};

struct Panel {
    int top, left, bottom, right;
    JunctionPlace junctions[5];
    int junction_count;
};

// Junction characters by kind and box type 0 to 4.
constexpr std::uint8_t JUNCTION_CHARS[4][5] = {
    {0xC3, 0xCC, 0xC6, 0xC7, 0xDD},  // left
    {0xB4, 0xB9, 0xB5, 0xB6, 0xDE},  // right
    {0xC2, 0xCB, 0xD1, 0xD2, 0xDC},  // top
    {0xC1, 0xCA, 0xCF, 0xD0, 0xDF},  // bottom
};

constexpr Panel OUTER_FRAME = {
    1, 0, 23, 79, {{4, 0, Junction::Left}, {4, 79, Junction::Right}, {6, 0, Junction::Left}, {6, 79, Junction::Right}},
    4};
constexpr Panel MENU_PANEL = {1, 0, 4, 79, {{4, 0, Junction::Left}, {4, 79, Junction::Right}}, 2};
constexpr Panel MESSAGE_PANEL = {
    4, 0, 6, 79, {{4, 0, Junction::Left}, {4, 79, Junction::Right}, {6, 0, Junction::Left}, {6, 79, Junction::Right}},
    4};
constexpr Panel WORK_PANEL = {6,
                              0,
                              23,
                              64,
                              {{6, 64, Junction::Top},
                               {23, 64, Junction::Bottom},
                               {6, 0, Junction::Left},
                               {10, 64, Junction::Left},
                               {15, 64, Junction::Left}},
                              5};
constexpr Panel INFO_PANEL = {
    6,
    64,
    10,
    79,
    {{6, 64, Junction::Top}, {6, 79, Junction::Right}, {10, 64, Junction::Left}, {10, 79, Junction::Right}},
    4};
constexpr Panel FILES_PANEL = {
    10,
    64,
    15,
    79,
    {{10, 64, Junction::Left}, {10, 79, Junction::Right}, {15, 64, Junction::Left}, {15, 79, Junction::Right}},
    4};

// Draws the panel's frame and, when box is the normal box type, its junctions.
void draw_panel(const Panel& panel, std::uint8_t attr, BoxType box) {
    frame_draw(panel.top + 1, panel.left + 1, panel.bottom + 1, panel.right + 1, attr, box);
    if (box != box_types.normal_box || box > 4) return;
    for (int i = 0; i < panel.junction_count; ++i) {
        const JunctionPlace& j = panel.junctions[i];
        video_set_cursor(j.row, j.col, video_page);
        video_put_char(JUNCTION_CHARS[static_cast<int>(j.kind)][box], attr, 1, video_page);
    }
}

}  // namespace

void draw_outer_frame(std::uint8_t attr, BoxType box) { draw_panel(OUTER_FRAME, attr, box); }
void draw_menu_panel(std::uint8_t attr, BoxType box) { draw_panel(MENU_PANEL, attr, box); }
void draw_message_panel(std::uint8_t attr, BoxType box) { draw_panel(MESSAGE_PANEL, attr, box); }
void draw_info_panel(std::uint8_t attr, BoxType box) { draw_panel(INFO_PANEL, attr, box); }
void draw_files_panel(std::uint8_t attr, BoxType box) { draw_panel(FILES_PANEL, attr, box); }

void draw_work_panel(std::uint8_t attr, BoxType box, std::string_view title) {
    draw_panel(WORK_PANEL, attr, box);
    if (title.empty()) return;
    video_set_cursor(6, (64 - static_cast<int>(title.size())) / 2, video_page);
    video_put_string(title, attr, video_page);
}

}  // namespace vk
