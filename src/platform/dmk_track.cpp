#include "platform/dmk_track.h"

#include <algorithm>

#include "platform/bios_disk.h"

namespace vk::host {

namespace {

constexpr std::uint8_t SYNC_MARK = 0xA1;  // written with a missing clock, three before each mark
constexpr std::uint8_t ID_MARK = 0xFE;
constexpr std::uint8_t DATA_MARK = 0xFB;
constexpr std::uint8_t DELETED_DATA_MARK = 0xF8;
constexpr std::uint8_t GAP_BYTE = 0x4E;
constexpr std::size_t ID_FIELD_BYTES = 7;     // the mark, track, side, sector, size, CRC
// The controller gives up looking for the data address mark this many
// bytes after the ID field.
constexpr std::size_t DATA_MARK_WINDOW = 43;

constexpr std::uint8_t SYNC_MARKS[] = {SYNC_MARK, SYNC_MARK, SYNC_MARK};

// The CRC of a field: the three sync marks are part of it.
std::uint16_t field_crc(std::span<const std::uint8_t> field) {
    return floppy_crc(field, floppy_crc(SYNC_MARKS));
}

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

}  // namespace

std::uint16_t floppy_crc(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    for (std::uint8_t byte : bytes) {
        crc = static_cast<std::uint16_t>(crc ^ byte << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
        }
    }
    return crc;
}

// The controller compares the track and sector numbers of each ID field
// (the CoCo's does not compare the side) and the sector size with the one
// asked for, and takes the first field that matches with a good CRC.
DmkSectorPlace find_dmk_sector(std::span<const std::uint8_t> track, int track_number, int sector,
                               int size_code) {
    DmkSectorPlace place{DISK_SECTOR_NOT_FOUND};
    if (track.size() < DMK_IDAM_TABLE_BYTES) return place;
    for (std::size_t entry = 0; entry < DMK_IDAM_TABLE_BYTES; entry += 2) {
        const auto pointer = static_cast<std::uint16_t>(track[entry] | track[entry + 1] << 8);
        if (pointer == 0) break;
        const std::size_t at = pointer & DMK_OFFSET_MASK;
        if ((pointer & DMK_DOUBLE_DENSITY) == 0 || at < DMK_IDAM_TABLE_BYTES ||
            at + ID_FIELD_BYTES > track.size() || track[at] != ID_MARK) {
            continue;
        }
        const auto id = track.subspan(at, 5);
        if (id[1] != track_number || id[3] != sector) continue;
        if (field_crc(id) != stored_crc(track, at + 5)) {
            place.status = DISK_BAD_CRC;
            continue;
        }
        if (id[4] != size_code) continue;
        const std::size_t mark = data_mark_after(track, at + ID_FIELD_BYTES);
        const auto bytes = static_cast<std::size_t>(sector_bytes(size_code));
        if (mark == 0 || mark + 1 + bytes + 2 > track.size()) return DmkSectorPlace{DISK_ADDRESS_MARK_NOT_FOUND};
        return DmkSectorPlace{DISK_OK, mark, bytes};
    }
    return place;
}

int check_dmk_data(std::span<const std::uint8_t> track, const DmkSectorPlace& place) {
    const auto field = track.subspan(place.mark, 1 + place.bytes);
    return field_crc(field) == stored_crc(track, place.mark + 1 + place.bytes) ? DISK_OK : DISK_BAD_CRC;
}

std::vector<std::uint8_t> dmk_data_field(std::span<const std::uint8_t> data) {
    // Made to its whole size at once: growing a one-byte vector by an insert
    // sets off a false -Warray-bounds in GCC 12's optimiser.
    std::vector<std::uint8_t> field(1 + data.size());
    field[0] = DATA_MARK;
    std::copy(data.begin(), data.end(), field.begin() + 1);
    append_crc(field, field_crc(field));
    return field;
}

std::vector<std::uint8_t> build_dmk_track(std::size_t track_bytes, const TrackFormat& request) {
    constexpr std::size_t ID_MARK_LIMIT = DMK_IDAM_TABLE_BYTES / 2;
    if (request.count < 0 || static_cast<std::size_t>(request.count) > ID_MARK_LIMIT) return {};
    std::vector<std::uint8_t> out(DMK_IDAM_TABLE_BYTES, 0);
    append(out, 32, GAP_BYTE);
    const auto data_bytes = static_cast<std::size_t>(sector_bytes(request.size_code));
    for (int i = 0; i < request.count; ++i) {
        append(out, 8, 0x00);
        append(out, 3, SYNC_MARK);
        const std::size_t id_at = out.size();
        out.push_back(ID_MARK);
        out.insert(out.end(), request.address_fields + 4 * i, request.address_fields + 4 * i + 4);
        append_crc(out, field_crc(std::span(out).subspan(id_at, 5)));
        append(out, 22, GAP_BYTE);
        append(out, 12, 0x00);
        append(out, 3, SYNC_MARK);
        const std::vector<std::uint8_t> data(data_bytes, request.fill);
        const std::vector<std::uint8_t> field = dmk_data_field(data);
        out.insert(out.end(), field.begin(), field.end());
        append(out, static_cast<std::size_t>(request.gap), GAP_BYTE);
        if (out.size() > track_bytes || id_at > DMK_OFFSET_MASK) return {};
        const auto pointer = static_cast<std::uint16_t>(id_at | DMK_DOUBLE_DENSITY);
        out[2 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(pointer);
        out[2 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(pointer >> 8);
    }
    if (out.size() > track_bytes) return {};
    out.resize(track_bytes, GAP_BYTE);
    return out;
}

}  // namespace vk::host
