#include "platform/mfm_cells.h"

#include <algorithm>

#include "platform/floppy_track.h"

namespace vk::host {

namespace {

constexpr std::uint16_t SYNC_CELLS = 0x4489;  // A1 with its missing clock, first cell highest
constexpr std::size_t MISSING_CLOCK = 10;     // the cell of A1 that the sync mark leaves out

void set_cell(std::span<std::uint8_t> cells, std::size_t cell, int value) {
    const auto bit = static_cast<std::uint8_t>(1u << (cell % 8));
    if (value != 0) {
        cells[cell / 8] = static_cast<std::uint8_t>(cells[cell / 8] | bit);
    } else {
        cells[cell / 8] = static_cast<std::uint8_t>(cells[cell / 8] & ~bit);
    }
}

// The data bits of 16 cells, the first cell highest.
std::uint8_t data_of(std::uint16_t window) {
    std::uint8_t byte = 0;
    for (int bit = 7; bit >= 0; --bit) byte = static_cast<std::uint8_t>(byte | ((window >> (2 * bit)) & 1) << bit);
    return byte;
}

}  // namespace

int mfm_cell(std::span<const std::uint8_t> cells, std::size_t cell) { return cells[cell / 8] >> (cell % 8) & 1; }

void mend_mfm_clock(std::span<std::uint8_t> cells, std::size_t cell) {
    const std::size_t count = cells.size() * 8;
    if (cell == 0 || cell + 1 >= count) return;
    set_cell(cells, cell, mfm_cell(cells, cell - 1) == 0 && mfm_cell(cells, cell + 1) == 0);
}

MfmBytes decode_mfm(std::span<const std::uint8_t> cells) {
    MfmBytes out;
    out.bytes.reserve(cells.size() / 2);
    out.cells_at.reserve(cells.size() / 2);
    std::uint16_t window = 0;
    std::size_t since = 0;  // cells since the last byte boundary
    bool after_sync = false;
    std::size_t cell = 0;
    for (std::uint8_t eight : cells) {
        for (int bit = 0; bit < 8; ++bit, ++cell) {
            window = static_cast<std::uint16_t>(window << 1 | (eight >> bit & 1));
            ++since;
            const bool sync = window == SYNC_CELLS && cell + 1 >= MFM_CELLS_PER_BYTE;
            if (!sync && since < MFM_CELLS_PER_BYTE) continue;
            const std::uint8_t byte = sync ? SYNC_MARK : data_of(window);
            if (!sync && after_sync && byte == ID_MARK) out.id_marks.push_back(out.bytes.size());
            out.bytes.push_back(byte);
            out.cells_at.push_back(cell + 1 - MFM_CELLS_PER_BYTE);
            after_sync = sync;
            since = 0;
        }
    }
    return out;
}

void encode_mfm(std::span<std::uint8_t> cells, std::size_t cell, std::span<const std::uint8_t> bytes,
                std::span<const std::size_t> marks, int previous) {
    const std::size_t count = cells.size() * 8;
    // Which bytes are sync marks, found once: a track has thousands of
    // bytes and dozens of marks.
    std::vector<bool> sync(bytes.size(), false);
    for (const std::size_t mark : marks) {
        for (std::size_t back = 1; back <= SYNC_MARKS_BEFORE && back <= mark; ++back) {
            if (mark - back < sync.size()) sync[mark - back] = true;
        }
    }
    for (std::size_t i = 0; i < bytes.size() && cell + MFM_CELLS_PER_BYTE <= count; ++i) {
        const std::size_t first = cell;
        for (int bit = 7; bit >= 0; --bit) {
            const int data = bytes[i] >> bit & 1;
            set_cell(cells, cell++, previous == 0 && data == 0);
            set_cell(cells, cell++, data);
            previous = data;
        }
        if (sync[i]) set_cell(cells, first + MISSING_CLOCK, 0);
    }
}

}  // namespace vk::host
