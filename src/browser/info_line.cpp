#include "browser/info_line.h"

#include "ui/colors.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

void show_info_heading(std::string_view text) {
    clear_info_line();
    video_set_cursor(INFO_ROW, 1, video_page);
    video_put_string(text, normal_text(), video_page);
}

void show_info_right(std::string_view text) {
    video_set_cursor(INFO_ROW, 79 - static_cast<int>(text.size()), video_page);
    video_put_string(text, normal_text(), video_page);
}

}  // namespace vk
