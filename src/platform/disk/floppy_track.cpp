#include "platform/disk/floppy_track.h"

#include <algorithm>
#include <array>

#include "platform/disk/bios_disk.h"

namespace vk::host {

namespace {

constexpr std::uint8_t DATA_MARK = 0xFB;
constexpr std::uint8_t DELETED_DATA_MARK = 0xF8;
constexpr std::size_t ID_FIELD_BYTES = 7;  // the mark, track, side, sector, size, CRC
// The controller gives up looking for the data address mark this many
// bytes after the ID field.
constexpr std::size_t DATA_MARK_WINDOW = 43;

constexpr std::uint8_t SYNC_MARKS[] = {SYNC_MARK, SYNC_MARK, SYNC_MARK};

// The CRC of a field: the three sync marks are part of it.
std::uint16_t field_crc(std::span<const std::uint8_t> field) { return floppy_crc(field, floppy_crc(SYNC_MARKS)); }

std::uint16_t stored_crc(std::span<const std::uint8_t> track, std::size_t at) {
    return static_cast<std::uint16_t>(track[at] << 8 | track[at + 1]);
}

// The offset of the data address mark after the ID field ending at from, or
// 0 when there is none within the window.
std::size_t data_mark_after(std::span<const std::uint8_t> track, std::size_t from) {
    const std::size_t end = std::min(track.size(), from + DATA_MARK_WINDOW);
    for (std::size_t at = from + 1; at < end; ++at) {
        if ((track[at] == DATA_MARK || track[at] == DELETED_DATA_MARK) && track[at - 1] == SYNC_MARK) return at;
    }
    return 0;
}

void append(std::vector<std::uint8_t>& out, std::size_t count, std::uint8_t byte) {
    out.insert(out.end(), count, byte);
}

void append_crc(std::vector<std::uint8_t>& out, std::uint16_t crc) {
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    out.push_back(static_cast<std::uint8_t>(crc));
}

// The CRC-16 of each value of the register's top byte shifted through the
// polynomial 0x1021 eight times: one table step stands for eight bit steps.
constexpr std::array<std::uint16_t, 256> CRC_TABLE = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned top = 0; top < 256; ++top) {
        auto crc = static_cast<std::uint16_t>(top << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
        }
        table[top] = crc;
    }
    return table;
}();

}  // namespace

std::uint16_t floppy_crc(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* const end = at + bytes.size();
    for (; at != end; ++at) {
        crc = static_cast<std::uint16_t>(crc << 8 ^ CRC_TABLE[(crc >> 8 ^ *at) & 0xFF]);
    }
    return crc;
}

// The controller compares the track and sector numbers of each ID field
// (the CoCo's does not compare the side) and the sector size with the one
// asked for, and takes the first field that matches with a good CRC.
SectorPlace find_sector(std::span<const std::uint8_t> track, std::span<const std::size_t> id_marks, int track_number,
                        int sector, int size_code) {
    SectorPlace place{DISK_SECTOR_NOT_FOUND};
    for (std::size_t at : id_marks) {
        if (at + ID_FIELD_BYTES > track.size() || track[at] != ID_MARK) continue;
        const auto id = track.subspan(at, 5);
        if (id[1] != track_number || id[3] != sector) continue;
        if (field_crc(id) != stored_crc(track, at + 5)) {
            place.status = DISK_BAD_CRC;
            continue;
        }
        if (id[4] != size_code) continue;
        const std::size_t mark = data_mark_after(track, at + ID_FIELD_BYTES);
        const auto bytes = static_cast<std::size_t>(sector_bytes(size_code));
        if (mark == 0 || mark + 1 + bytes + 2 > track.size()) return SectorPlace{DISK_ADDRESS_MARK_NOT_FOUND};
        return SectorPlace{DISK_OK, mark, bytes};
    }
    return place;
}

int check_sector_data(std::span<const std::uint8_t> track, const SectorPlace& place) {
    const auto field = track.subspan(place.mark, 1 + place.bytes);
    return field_crc(field) == stored_crc(track, place.mark + 1 + place.bytes) ? DISK_OK : DISK_BAD_CRC;
}

std::vector<std::uint8_t> sector_data_field(std::span<const std::uint8_t> data) {
    // Made to its whole size at once: growing a one-byte vector by an insert
    // sets off a false -Warray-bounds in GCC 12's optimiser.
    std::vector<std::uint8_t> field(1 + data.size());
    field[0] = DATA_MARK;
    std::copy(data.begin(), data.end(), field.begin() + 1);
    append_crc(field, field_crc(field));
    return field;
}

TrackLayout lay_out_track(std::size_t capacity, const TrackFormat& request) {
    TrackLayout layout;
    if (request.count < 0) return layout;
    std::vector<std::uint8_t>& out = layout.bytes;
    append(out, 32, GAP_BYTE);
    const auto data_bytes = static_cast<std::size_t>(sector_bytes(request.size_code));
    const std::vector<std::uint8_t> data(data_bytes, request.fill);
    const std::vector<std::uint8_t> data_field = sector_data_field(data);
    for (int i = 0; i < request.count && out.size() <= capacity; ++i) {
        append(out, 8, 0x00);
        append(out, SYNC_MARKS_BEFORE, SYNC_MARK);
        const std::size_t id_at = out.size();
        layout.id_marks.push_back(id_at);
        out.push_back(ID_MARK);
        out.insert(out.end(), request.address_fields + 4 * i, request.address_fields + 4 * i + 4);
        append_crc(out, field_crc(std::span(out).subspan(id_at, 5)));
        append(out, 22, GAP_BYTE);
        append(out, 12, 0x00);
        append(out, SYNC_MARKS_BEFORE, SYNC_MARK);
        layout.data_marks.push_back(out.size());
        out.insert(out.end(), data_field.begin(), data_field.end());
        append(out, static_cast<std::size_t>(request.gap), GAP_BYTE);
    }
    if (out.size() > capacity) return TrackLayout{};
    out.resize(capacity, GAP_BYTE);
    return layout;
}

}  // namespace vk::host
