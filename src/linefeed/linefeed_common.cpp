#include <cctype>
#include <cstdio>

#include "errors/error_state.h"
#include "linefeed/linefeed.h"
#include "linefeed/linefeed_rule.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

namespace {

// Whether name is the temporary file itself, in either case.
bool is_linefeed_temp_name(const std::string& name) {
    const std::string temp = LINEFEED_TEMP_NAME;
    if (name.size() != temp.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != temp[i]) return false;
    }
    return true;
}

}  // namespace

void report_linefeeds(int mode, std::uint16_t count, const char* side, const std::string& name) {
    char line[96];
    std::snprintf(line, sizeof line,
                  mode == LF_INSERT ? "%u linefeeds inserted into %s file %s" : "%u linefeeds removed from %s file %s",
                  static_cast<unsigned>(count), side, name.c_str());
    text_buffer = line;
    message_line_clear();
    video_put_string(text_buffer, normal_text(), video_page);
}

void refuse_linefeed_temp(const std::string& name) {
    if (is_linefeed_temp_name(name)) raise_program_error(PH_OPENING, PE_CANNOT_CREATE);
}

}  // namespace vk
