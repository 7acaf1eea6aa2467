#include "cocofs/ascii_flag.h"

namespace vk {

bool looks_tokenised_basic(std::span<const std::uint8_t> content) {
    if (content.size() < 3 || content[0] != 0xFF) return false;
    const std::size_t length = static_cast<std::size_t>(content[1]) << 8 | content[2];
    return length <= content.size() - 3;
}

bool looks_like_text(std::span<const std::uint8_t> content) {
    for (const std::uint8_t byte : content) {
        const bool printable = byte >= 0x20 && byte < 0x7F;
        if (!printable && byte != '\t' && byte != '\r' && byte != '\n' && byte != '\f') return false;
    }
    return true;
}

std::uint8_t coco_ascii_flag_for(int type, std::span<const std::uint8_t> content) {
    switch (type) {
    case 0:
    case 1:
        if (looks_tokenised_basic(content)) return COCO_FLAG_BINARY;
        return looks_like_text(content) ? COCO_FLAG_ASCII : COCO_FLAG_BINARY;
    case 3:
        return COCO_FLAG_ASCII;
    default:
        return COCO_FLAG_BINARY;
    }
}

}  // namespace vk
