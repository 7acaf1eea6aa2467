#include "cocofs/coco_record.h"

#include <string_view>

#include "cocofs/coco_names.h"

namespace vk {

namespace {

std::string_view without_trailing_blanks(const char* field, std::size_t length) {
    std::string_view text(field, length);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string coco_file_name(const CocoRecord& record) {
    std::string name(without_trailing_blanks(record.name, COCO_NAME_LENGTH));
    const std::string_view ext = without_trailing_blanks(record.ext, COCO_EXT_LENGTH);
    if (!ext.empty()) {
        name += '.';
        name += ext;
    }
    return name;
}

}  // namespace vk
