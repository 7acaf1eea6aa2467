#include "cocofs/ascii_flag.h"

#include <algorithm>

namespace vk {

namespace {

constexpr std::size_t HEADER_BYTES = 3;

bool is_text_byte(std::uint8_t byte) {
    const bool printable = byte >= 0x20 && byte < 0x7F;
    return printable || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\f';
}

// 0xFF, then a 16-bit length that the rest of a file of size bytes holds.
bool tokenised_header(std::span<const std::uint8_t> head, std::size_t size) {
    if (size < HEADER_BYTES || head[0] != 0xFF) return false;
    const std::size_t length = static_cast<std::size_t>(head[1]) << 8 | head[2];
    return length <= size - HEADER_BYTES;
}

}  // namespace

bool looks_tokenised_basic(std::span<const std::uint8_t> content) {
    return tokenised_header(content.first(std::min(content.size(), HEADER_BYTES)), content.size());
}

bool looks_like_text(std::span<const std::uint8_t> content) {
    return std::all_of(content.begin(), content.end(), is_text_byte);
}

void ascii_flag_feed(AsciiFlagScan& scan, std::span<const std::uint8_t> block) {
    for (std::size_t i = 0; i < block.size() && scan.size + i < HEADER_BYTES; ++i) scan.head[scan.size + i] = block[i];
    scan.size += block.size();
    scan.text = scan.text && looks_like_text(block);
}

std::uint8_t ascii_flag_of(const AsciiFlagScan& scan, int type) {
    switch (type) {
    case 0:
    case 1:
        if (tokenised_header(scan.head, scan.size)) return COCO_FLAG_BINARY;
        return scan.text ? COCO_FLAG_ASCII : COCO_FLAG_BINARY;
    case 3: return COCO_FLAG_ASCII;
    default: return COCO_FLAG_BINARY;
    }
}

std::uint8_t coco_ascii_flag_for(int type, std::span<const std::uint8_t> content) {
    AsciiFlagScan scan;
    ascii_flag_feed(scan, content);
    return ascii_flag_of(scan, type);
}

}  // namespace vk
