#include "diskcli/loadm_segments.h"

namespace vk {

namespace {

constexpr std::uint8_t SEGMENT_RECORD = 0x00;
constexpr std::uint8_t CLOSING_RECORD = 0xFF;
constexpr std::size_t RECORD_HEADER = 5;

std::uint16_t word_at(std::span<const std::uint8_t> file, std::size_t at) {
    return static_cast<std::uint16_t>(file[at] << 8 | file[at + 1]);
}

}  // namespace

LoadmImage read_loadm_segments(std::span<const std::uint8_t> file) {
    LoadmImage image;
    std::size_t at = 0;
    while (at < file.size()) {
        const std::string where = "byte " + std::to_string(at) + ": ";
        if (file.size() - at < RECORD_HEADER) {
            image.problem = where + "a record cut short";
            return image;
        }
        if (file[at] == CLOSING_RECORD) {
            image.exec = word_at(file, at + 3);
            return image;
        }
        if (file[at] != SEGMENT_RECORD) {
            image.problem = where + "no LOADM record";
            return image;
        }
        const LoadmSegment segment{word_at(file, at + 3), word_at(file, at + 1)};
        if (file.size() - at - RECORD_HEADER < segment.length) {
            image.problem = where + "a segment longer than the file";
            return image;
        }
        image.segments.push_back(segment);
        at += RECORD_HEADER + segment.length;
    }
    image.problem = "byte " + std::to_string(at) + ": no closing record";
    return image;
}

}  // namespace vk
