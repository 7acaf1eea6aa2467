// The PC diskette parameter table (the table interrupt vector 1Eh points
// to), and the byte offsets of the entries the COCO copy changes and the
// BIOS diskette services read.
#pragma once

#include <array>
#include <cstdint>

namespace vk::host {

constexpr int PARAMETER_TABLE_BYTES = 11;
using DisketteParameterTable = std::array<std::uint8_t, PARAMETER_TABLE_BYTES>;

constexpr int PARAMETER_SIZE_CODE = 3;    // sector size: 128 << code
constexpr int PARAMETER_LAST_SECTOR = 4;  // sectors per track
constexpr int PARAMETER_FORMAT_GAP = 7;
constexpr int PARAMETER_FILL_BYTE = 8;

}  // namespace vk::host
