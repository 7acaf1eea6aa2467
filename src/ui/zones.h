// The main screen's fixed zones and its panels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/colors.h"

namespace vk {

constexpr int MESSAGE_ROW = 24;

extern std::string text_buffer;  // 80-character line buffer shared by the screen code
extern std::string work_title;   // title of the running operation, at most 49 characters

void screen_clear();
void clear_menu_rows();
void clear_info_line();
void clear_work_area();
void message_line_clear();
// Writes text on row from column (79 - length) / 2.
void centre_text(int row, std::string_view text, std::uint8_t attr, int page);

// Clears the message line and writes text from column 1.
void show_message(std::string_view text, std::uint8_t attr);

void draw_outer_frame(std::uint8_t attr, BoxType box);
void draw_menu_panel(std::uint8_t attr, BoxType box);
void draw_message_panel(std::uint8_t attr, BoxType box);
void draw_info_panel(std::uint8_t attr, BoxType box);
void draw_files_panel(std::uint8_t attr, BoxType box);
void draw_work_panel(std::uint8_t attr, BoxType box, std::string_view title);

}  // namespace vk
