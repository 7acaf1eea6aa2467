// MFM bit cells, as a flux image keeps a double-density track: each data
// bit is a clock cell and a data cell, the clock set only between two zero
// bits; the sync mark A1 lacks one clock (the cell pattern 0x4489), which
// no run of ordinary bytes gives, so that the controller finds the byte
// boundaries by it. Cells are kept 8 to a byte, the first cell in the
// least significant bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vk::host {

constexpr std::size_t MFM_CELLS_PER_BYTE = 16;

// A track side's cells read as the controller reads them: bytes[i] begins
// at cell cells_at[i]; a sync mark sets the byte boundary anew. id_marks
// holds the offsets of the ID address marks that follow a sync mark.
struct MfmBytes {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> cells_at;
    std::vector<std::size_t> id_marks;
};
MfmBytes decode_mfm(std::span<const std::uint8_t> cells);

// Writes bytes as cells from cell on; the three bytes before each offset
// of marks are sync marks. previous is the data bit the cell before
// carries. Bytes past the end of cells are left out.
void encode_mfm(std::span<std::uint8_t> cells, std::size_t cell, std::span<const std::uint8_t> bytes,
                std::span<const std::size_t> marks, int previous);

// Whether before and after, the same track side's cells but for those from
// first_cell to end_cell (inclusive), hold the same sync marks, none of
// them beginning before end_cell among the changed cells: then the bytes
// read from both begin at the same cells, and those of the changed cells
// are data bytes.
bool same_sync_marks(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, std::size_t first_cell,
                     std::size_t end_cell);

// The value of one cell, and the clock cell at cell set for the data bits
// either side of it.
int mfm_cell(std::span<const std::uint8_t> cells, std::size_t cell);
void mend_mfm_clock(std::span<std::uint8_t> cells, std::size_t cell);

}  // namespace vk::host
