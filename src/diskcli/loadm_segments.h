// The segments of a machine-language file as LOADM reads them: records of
// 0x00, a length and a load address (high byte first) before their bytes,
// ended by 0xFF, 0x0000 and the address LOADM runs ("EXEC").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk {

struct LoadmSegment {
    std::uint16_t load = 0;
    std::uint16_t length = 0;
};

struct LoadmImage {
    std::vector<LoadmSegment> segments;
    std::optional<std::uint16_t> exec;  // the closing record's address
    // Empty when the file is read to its closing record; else what LOADM
    // would meet ("byte 1234: ...").
    std::string problem;
};

LoadmImage read_loadm_segments(std::span<const std::uint8_t> file);

}  // namespace vk
