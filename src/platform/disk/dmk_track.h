// One track of a DMK image: a table of 64 pointers to the ID address marks,
// then the bytes of the track side as the controller reads them (see
// floppy_track.h). Double density only (MFM, as the CoCo writes its
// diskettes); a single-density sector is not looked at, so reading it finds
// no sector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/disk/disk_image.h"
#include "platform/disk/floppy_track.h"

namespace vk::host {

constexpr std::size_t DMK_IDAM_TABLE_BYTES = 128;     // 64 pointers, little-endian
constexpr std::uint16_t DMK_DOUBLE_DENSITY = 0x8000;  // bit of a pointer
constexpr std::uint16_t DMK_OFFSET_MASK = 0x3FFF;     // offset from the track's start

// A sector of a DMK track (pointer table included), found through its
// double-density pointers; the place's offsets count from the track's start.
SectorPlace find_dmk_sector(std::span<const std::uint8_t> track, int track_number, int sector, int size_code);

// A formatted DMK track of track_bytes bytes (the pointer table included):
// the pointer table, then the track laid out by lay_out_track. Empty when
// the sectors do not fit.
std::vector<std::uint8_t> build_dmk_track(std::size_t track_bytes, const TrackFormat& request);

}  // namespace vk::host
