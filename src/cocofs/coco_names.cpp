#include "cocofs/coco_names.h"

namespace vk {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool separator(char c) { return c == '.' || c == '/'; }

// Copies text up to a NUL or stop_at_separator's separator into width
// blank-padded characters followed by a NUL.
void copy_padded(std::string_view text, char* out, int width, bool stop_at_separator) {
    int copied = 0;
    for (char c : text) {
        if (copied == width || c == '\0' || (stop_at_separator && separator(c))) break;
        out[copied++] = upper(c);
    }
    for (; copied < width; ++copied) out[copied] = ' ';
    out[width] = '\0';
}

}  // namespace

void normalize_coco_name(std::string_view text, CocoName& name) { copy_padded(text, name, COCO_NAME_LENGTH, true); }

void normalize_coco_extension(std::string_view text, CocoExtension& ext) {
    const std::string_view before_nul = text.substr(0, text.find('\0'));
    const std::size_t dot = before_nul.find_first_of("./");
    const std::string_view after = dot == std::string_view::npos ? std::string_view{} : before_nul.substr(dot + 1);
    copy_padded(after, ext, COCO_EXT_LENGTH, false);
}

}  // namespace vk
