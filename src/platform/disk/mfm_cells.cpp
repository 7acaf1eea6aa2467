#include "platform/disk/mfm_cells.h"

#include <algorithm>
#include <array>

#include "platform/disk/floppy_track.h"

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

// The 16 cells of each byte, the first cell in the lowest bit, after a cell
// whose data bit is 0 (the first 256) or 1: a track is encoded a byte at a
// time rather than a cell at a time.
constexpr std::array<std::uint16_t, 512> BYTE_CELLS = [] {
    std::array<std::uint16_t, 512> table{};
    for (unsigned previous = 0; previous < 2; ++previous) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned cells = 0;
            unsigned last = previous;
            for (int bit = 7, cell = 0; bit >= 0; --bit, cell += 2) {
                const unsigned data = byte >> bit & 1;
                if (last == 0 && data == 0) cells |= 1u << cell;
                cells |= data << (cell + 1);
                last = data;
            }
            table[previous * 256 + byte] = static_cast<std::uint16_t>(cells);
        }
    }
    return table;
}();

// The even bits of a byte (its data cells as a window holds them), packed.
constexpr std::array<std::uint8_t, 256> EVEN_BITS = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned packed = 0;
        for (unsigned bit = 0; bit < 4; ++bit) packed |= (byte >> (2 * bit) & 1) << bit;
        table[byte] = static_cast<std::uint8_t>(packed);
    }
    return table;
}();

// Each byte with its bits in the other order.
constexpr std::array<std::uint8_t, 256> REVERSED = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned reversed = 0;
        for (unsigned bit = 0; bit < 8; ++bit) reversed |= (byte >> bit & 1) << (7 - bit);
        table[byte] = static_cast<std::uint8_t>(reversed);
    }
    return table;
}();

// The data bits of 16 cells, the first cell highest.
std::uint8_t data_of(std::uint16_t window) {
    return static_cast<std::uint8_t>(EVEN_BITS[window & 0xFF] | EVEN_BITS[window >> 8] << 4);
}

// The 16 cells from cell on as a window of the controller holds them, the
// first cell highest.
std::uint16_t window_at(std::span<const std::uint8_t> cells, std::size_t cell) {
    const std::size_t at = cell / 8;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 3 && at + i < cells.size(); ++i)
        bits |= static_cast<std::uint32_t>(cells[at + i]) << (8 * i);
    const auto first_lowest = static_cast<std::uint16_t>(bits >> (cell % 8));
    return static_cast<std::uint16_t>(REVERSED[first_lowest & 0xFF] << 8 | REVERSED[first_lowest >> 8]);
}

// The first cell of every run of 16 cells that is a sync mark, in order
// (runs may overlap), found 48 cells at a time: each cell of a 64-cell word
// is matched against the mark's cells at once, one shift per cell of the
// mark, rather than sliding a window cell by cell.
std::vector<std::size_t> sync_marks_in(std::span<const std::uint8_t> cells) {
    constexpr std::size_t STEP = 48;  // the starts a 64-cell word holds whole runs for
    const auto first_lowest = static_cast<std::uint16_t>(REVERSED[SYNC_CELLS & 0xFF] << 8 | REVERSED[SYNC_CELLS >> 8]);
    const std::size_t count = cells.size() * 8;
    std::vector<std::size_t> found;
    for (std::size_t base = 0; base + MFM_CELLS_PER_BYTE <= count; base += STEP) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < 8 && base / 8 + i < cells.size(); ++i) {
            word |= static_cast<std::uint64_t>(cells[base / 8 + i]) << (8 * i);
        }
        std::uint64_t starts = ~0ULL;
        for (unsigned k = 0; k < MFM_CELLS_PER_BYTE; ++k) starts &= (first_lowest >> k & 1) ? word >> k : ~(word >> k);
        const std::size_t starts_held = std::min(STEP, count - MFM_CELLS_PER_BYTE + 1 - base);
        if (starts_held < 64) starts &= (1ULL << starts_held) - 1;
        for (; starts != 0; starts &= starts - 1)
            found.push_back(base + static_cast<std::size_t>(__builtin_ctzll(starts)));
    }
    return found;
}

// Writes 16 cells, the first in the lowest bit, from cell on: two or three
// bytes of cells, the cells either side kept.
void put_16_cells(std::span<std::uint8_t> cells, std::size_t cell, std::uint16_t value) {
    const std::size_t at = cell / 8;
    const unsigned shift = cell % 8;
    const std::uint32_t bits = static_cast<std::uint32_t>(value) << shift;
    const std::uint32_t mask = 0xFFFFu << shift;
    const std::size_t bytes = shift == 0 ? 2 : 3;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto keep = static_cast<std::uint8_t>(~(mask >> (8 * i)));
        cells[at + i] = static_cast<std::uint8_t>((cells[at + i] & keep) | ((bits >> (8 * i)) & 0xFF));
    }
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
    const std::vector<std::size_t> syncs = sync_marks_in(cells);
    const std::size_t count = cells.size() * 8;
    auto next_sync = syncs.begin();
    std::size_t first = 0;  // the first cell of the byte read next, but for a sync mark before it ends
    bool after_sync = false;
    while (true) {
        const bool sync = next_sync != syncs.end() && *next_sync <= first;
        if (sync) {
            first = *next_sync++;
        } else if (first + MFM_CELLS_PER_BYTE > count) {
            break;
        }
        const std::uint8_t byte = sync ? SYNC_MARK : data_of(window_at(cells, first));
        if (!sync && after_sync && byte == ID_MARK) out.id_marks.push_back(out.bytes.size());
        out.bytes.push_back(byte);
        out.cells_at.push_back(first);
        after_sync = sync;
        first += MFM_CELLS_PER_BYTE;
    }
    return out;
}

bool same_sync_marks(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after, std::size_t first_cell,
                     std::size_t end_cell) {
    if (before.size() != after.size()) return false;
    // A mark that holds a changed cell lies within 15 cells either side of
    // them: the bytes around that reach far enough are searched in both.
    constexpr std::size_t MARGIN_BYTES = 3;
    const std::size_t from = first_cell / 8 - std::min(first_cell / 8, MARGIN_BYTES);
    const std::size_t to = std::min(before.size(), end_cell / 8 + MARGIN_BYTES + 1);
    if (from >= to) return true;
    const std::vector<std::size_t> marks = sync_marks_in(after.subspan(from, to - from));
    for (const std::size_t mark : marks) {
        if (from * 8 + mark >= first_cell && from * 8 + mark < end_cell) return false;
    }
    return marks == sync_marks_in(before.subspan(from, to - from));
}

void encode_mfm(std::span<std::uint8_t> cells, std::size_t cell, std::span<const std::uint8_t> bytes,
                std::span<const std::size_t> marks, int previous) {
    const std::size_t count = cells.size() * 8;
    // Which bytes are sync marks, found once: a track has thousands of
    // bytes and dozens of marks.
    std::vector<std::uint8_t> sync(bytes.size(), 0);
    for (const std::size_t mark : marks) {
        for (std::size_t back = 1; back <= SYNC_MARKS_BEFORE && back <= mark; ++back) {
            if (mark - back < sync.size()) sync[mark - back] = 1;
        }
    }
    for (std::size_t i = 0; i < bytes.size() && cell + MFM_CELLS_PER_BYTE <= count; ++i) {
        auto value = BYTE_CELLS[static_cast<std::size_t>(previous != 0) * 256 + bytes[i]];
        if (sync[i] != 0) value = static_cast<std::uint16_t>(value & ~(1u << MISSING_CLOCK));
        put_16_cells(cells, cell, value);
        cell += MFM_CELLS_PER_BYTE;
        previous = bytes[i] & 1;
    }
}

}  // namespace vk::host
