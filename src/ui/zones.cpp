#include "ui/zones.h"

#include "platform/console.h"
#include "ui/video.h"

namespace vk {

std::string text_buffer;
std::string work_title;

void screen_clear() {
    video_scroll(0, 0, 24, 79, 0, 0x07);
    video_set_cursor(0, 0, video_page);
}

void clear_menu_rows() { video_scroll(2, 1, 3, 78, 0, 0x07); }
void clear_info_line() { video_scroll(5, 1, 5, 78, 0, 0x07); }
void clear_work_area() { video_scroll(7, 1, 22, 63, 0, 0x07); }

void message_line_clear() {
    video_scroll(MESSAGE_ROW, 0, MESSAGE_ROW, 79, 0, 0x07);
    video_set_cursor(MESSAGE_ROW, 1, video_page);
}

void centre_text(int row, std::string_view text, std::uint8_t attr, int page) {
    video_set_cursor(row, (79 - static_cast<int>(text.size())) / 2, page);
    video_put_string(text, attr, page);
}

void show_message(std::string_view text, std::uint8_t attr) {
    message_line_clear();
    video_put_string(text, attr, video_page);
    host::screen_keep_up();
}

}  // namespace vk
