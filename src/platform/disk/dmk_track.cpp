#include "platform/disk/dmk_track.h"

namespace vk::host {

namespace {

// The offsets of the ID address marks the pointer table names, up to its
// first empty pointer; single-density ones and ones inside the table left
// out.
std::vector<std::size_t> dmk_id_marks(std::span<const std::uint8_t> track) {
    std::vector<std::size_t> marks;
    if (track.size() < DMK_IDAM_TABLE_BYTES) return marks;
    for (std::size_t entry = 0; entry < DMK_IDAM_TABLE_BYTES; entry += 2) {
        const auto pointer = static_cast<std::uint16_t>(track[entry] | track[entry + 1] << 8);
        if (pointer == 0) break;
        const std::size_t at = pointer & DMK_OFFSET_MASK;
        if ((pointer & DMK_DOUBLE_DENSITY) != 0 && at >= DMK_IDAM_TABLE_BYTES) marks.push_back(at);
    }
    return marks;
}

}  // namespace

SectorPlace find_dmk_sector(std::span<const std::uint8_t> track, int track_number, int sector, int size_code) {
    return find_sector(track, dmk_id_marks(track), track_number, sector, size_code);
}

std::vector<std::uint8_t> build_dmk_track(std::size_t track_bytes, const TrackFormat& request) {
    constexpr std::size_t ID_MARK_LIMIT = DMK_IDAM_TABLE_BYTES / 2;
    if (track_bytes < DMK_IDAM_TABLE_BYTES || request.count < 0 ||
        static_cast<std::size_t>(request.count) > ID_MARK_LIMIT) {
        return {};
    }
    const TrackLayout layout = lay_out_track(track_bytes - DMK_IDAM_TABLE_BYTES, request);
    if (layout.bytes.empty()) return {};
    std::vector<std::uint8_t> out(DMK_IDAM_TABLE_BYTES, 0);
    for (std::size_t i = 0; i < layout.id_marks.size(); ++i) {
        const std::size_t at = DMK_IDAM_TABLE_BYTES + layout.id_marks[i];
        if (at > DMK_OFFSET_MASK) return {};
        const auto pointer = static_cast<std::uint16_t>(at | DMK_DOUBLE_DENSITY);
        out[2 * i] = static_cast<std::uint8_t>(pointer);
        out[2 * i + 1] = static_cast<std::uint8_t>(pointer >> 8);
    }
    out.insert(out.end(), layout.bytes.begin(), layout.bytes.end());
    return out;
}

}  // namespace vk::host
