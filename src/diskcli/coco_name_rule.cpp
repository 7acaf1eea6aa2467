#include "diskcli/coco_name_rule.h"

#include "cocofs/coco_names.h"

namespace vk {

namespace {

bool refused_char(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0xFF || c == '/' || c == ':' || c == '*' || c == '?';
}

}  // namespace

std::string coco_name_problem(std::string_view name) {
    if (name.empty()) return "empty";
    for (const char c : name) {
        if (refused_char(static_cast<unsigned char>(c))) return "holds a character a COCO name may not";
    }
    if (name.front() == ' ') return "starts with a blank";
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty()) return "has no name before the dot";
    if (ext.find('.') != std::string_view::npos) return "has more than one dot";
    if (base.size() > COCO_NAME_LENGTH) return "name longer than 8 characters";
    if (ext.size() > COCO_EXT_LENGTH) return "extension longer than 3 characters";
    return "";
}

std::string upper_coco_name(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

std::string coco_entry_name(std::string_view name) {
    CocoName base;
    CocoExtension ext;
    normalize_coco_name(name, base);
    normalize_coco_extension(name, ext);
    return std::string(base) + ext;
}

}  // namespace vk
