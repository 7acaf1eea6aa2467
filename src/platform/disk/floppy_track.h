// One track side as the floppy controller reads it, in the IBM double-density
// (MFM) layout the CoCo writes: gaps, then per sector an ID field (three
// sync marks A1, the ID address mark FE, track, side, sector, size, CRC) and
// a data field (three sync marks, the data address mark FB, the data, CRC).
// The image formats that keep whole tracks (DMK as bytes, HFE as bit cells)
// find sectors and lay out tracks here; each only says where the ID address
// marks of its track lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/disk/disk_image.h"

namespace vk::host {

constexpr std::uint8_t SYNC_MARK = 0xA1;  // written with a missing clock, three before each mark
constexpr std::uint8_t ID_MARK = 0xFE;
constexpr std::uint8_t GAP_BYTE = 0x4E;
constexpr std::size_t SYNC_MARKS_BEFORE = 3;

// CRC-16 of the floppy controller (polynomial 0x1021, preset 0xFFFF),
// carried on from crc.
std::uint16_t floppy_crc(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0xFFFF);

// Where a sector's data field lies in a track, or the status of looking
// for it: DISK_SECTOR_NOT_FOUND when no ID field names that track and
// sector at that size, DISK_BAD_CRC when the only ones that do have a bad
// CRC, DISK_ADDRESS_MARK_NOT_FOUND when no data address mark follows it.
struct SectorPlace {
    int status = 0;
    std::size_t mark = 0;   // offset of the data address mark (0xFB or 0xF8)
    std::size_t bytes = 0;  // bytes of data after it, then two of CRC
};
// id_marks: the offsets in track of its ID address marks, in the order the
// controller meets them.
SectorPlace find_sector(std::span<const std::uint8_t> track, std::span<const std::size_t> id_marks, int track_number,
                        int sector, int size_code);

// DISK_OK when the data field's CRC is right, else DISK_BAD_CRC.
int check_sector_data(std::span<const std::uint8_t> track, const SectorPlace& place);

// The data field to write at place.mark: a data address mark, the data and
// its CRC.
std::vector<std::uint8_t> sector_data_field(std::span<const std::uint8_t> data);

// A formatted track side, laid out as the CoCo's Disk BASIC formats one: 32
// bytes of gap, then for each address field of the request in turn 8 zero
// bytes, the sync marks, the ID address mark, the ID field and its CRC, 22
// bytes of gap, 12 zero bytes, the sync marks, the data address mark, the
// data (request.fill, of the request's size) and its CRC, then the
// request's gap; gap bytes to the end. Every mark of marks follows its
// three sync marks. Empty bytes when the sectors do not fit in capacity.
struct TrackLayout {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> id_marks;
    std::vector<std::size_t> data_marks;
};
TrackLayout lay_out_track(std::size_t capacity, const TrackFormat& request);

}  // namespace vk::host
