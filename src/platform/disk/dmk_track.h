// One track of a DMK image as the floppy controller sees it: a table of
// 64 pointers to the ID address marks, then the bytes of the track with
// its address marks, ID fields, data fields and CRCs. Double density only
// (MFM, as the CoCo writes its diskettes); a single-density sector is not
// looked at, so reading it finds no sector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/disk/disk_image.h"

namespace vk::host {

constexpr std::size_t DMK_IDAM_TABLE_BYTES = 128;  // 64 pointers, little-endian
constexpr std::uint16_t DMK_DOUBLE_DENSITY = 0x8000;  // bit of a pointer
constexpr std::uint16_t DMK_OFFSET_MASK = 0x3FFF;     // offset from the track's start

// CRC-16 of the floppy controller (polynomial 0x1021, preset 0xFFFF),
// carried on from crc.
std::uint16_t floppy_crc(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0xFFFF);

// Where a sector's data field lies in a track, or the status of looking
// for it: DISK_SECTOR_NOT_FOUND when no ID field names that track and
// sector at that size, DISK_BAD_CRC when the only ones that do have a bad
// CRC, DISK_ADDRESS_MARK_NOT_FOUND when no data address mark follows it.
struct DmkSectorPlace {
    int status = 0;
    std::size_t mark = 0;  // offset of the data address mark (0xFB or 0xF8)
    std::size_t bytes = 0; // bytes of data after it, then two of CRC
};
DmkSectorPlace find_dmk_sector(std::span<const std::uint8_t> track, int track_number, int sector,
                               int size_code);

// DISK_OK when the data field's CRC is right, else DISK_BAD_CRC.
int check_dmk_data(std::span<const std::uint8_t> track, const DmkSectorPlace& place);

// The data field to write at place.mark: a data address mark, the data and
// its CRC.
std::vector<std::uint8_t> dmk_data_field(std::span<const std::uint8_t> data);

// A formatted track of track_bytes bytes (the pointer table included), laid
// out as the CoCo's Disk BASIC formats one: 32 bytes of gap, then for each
// address field in turn 8 zero bytes, the ID address mark, the ID field
// and its CRC, 22 bytes of gap, 12 zero bytes, the data address mark, the
// data (request.fill, of the request's size) and its CRC, then the
// request's gap; 0x4E to the end. Empty when the sectors do not fit.
std::vector<std::uint8_t> build_dmk_track(std::size_t track_bytes, const TrackFormat& request);

}  // namespace vk::host
