// DMK diskette images, the ".dmk" files of XRoar, MAME and most captures of
// real floppies. They keep each track as the controller sees it, address
// marks and CRCs included (see dmk_track.h), so a sector is found by its ID
// field, wherever it lies on the track.
//
// A 16-byte header, then the tracks: track 0 first, and with two sides
// head 0 and then head 1 of each track; every track side the same length.
//
//   byte 0      0xFF write-protected, 0x00 not
//   byte 1      tracks
//   bytes 2-3   bytes of one track side, its 128-byte pointer table
//               included (little-endian)
//   byte 4      options: bit 4 single-sided, bit 6 single density only,
//               bit 7 density flags ignored
//   bytes 5-11  reserved
//   bytes 12-15 0 for an image (0x12345678 names a real drive instead)
//
// An image is taken for DMK when this header fits the file exactly and the
// pointer table of track 0 points inside the track. Single-density-only
// images are refused (every sector is not found).
#include <algorithm>

#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/dmk_track.h"
#include "platform/disk/image_file.h"

namespace vk::host {

namespace {

constexpr std::size_t DMK_HEADER_BYTES = 16;
constexpr std::uint8_t DMK_WRITE_PROTECT = 0xFF;
constexpr std::uint8_t DMK_SINGLE_SIDED = 0x10;
constexpr std::uint8_t DMK_SINGLE_DENSITY = 0x40;
constexpr std::size_t DMK_BLANK_TRACK_BYTES = 0x1900;  // what 300 rpm double density holds, and more

std::size_t track_length(std::span<const std::uint8_t> start) {
    return static_cast<std::size_t>(start[2] | start[3] << 8);
}

int sides_of(std::span<const std::uint8_t> start) { return start[4] & DMK_SINGLE_SIDED ? 1 : 2; }

bool pointers_inside(std::span<const std::uint8_t> table, std::size_t length) {
    for (std::size_t entry = 0; entry < DMK_IDAM_TABLE_BYTES; entry += 2) {
        const std::size_t at = static_cast<std::size_t>(table[entry] | table[entry + 1] << 8) & DMK_OFFSET_MASK;
        if (at != 0 && (at < DMK_IDAM_TABLE_BYTES || at >= length)) return false;
    }
    return true;
}

bool dmk_recognises(std::uintmax_t file_size, std::span<const std::uint8_t> start) {
    if (start.size() < DMK_HEADER_BYTES + DMK_IDAM_TABLE_BYTES) return false;
    const std::size_t length = track_length(start);
    const bool zero_tail = std::all_of(start.begin() + 12, start.begin() + 16, [](std::uint8_t b) { return b == 0; });
    if ((start[0] != 0 && start[0] != DMK_WRITE_PROTECT) || start[1] == 0 || !zero_tail ||
        length <= DMK_IDAM_TABLE_BYTES || length > DMK_OFFSET_MASK + 1) {
        return false;
    }
    const std::uintmax_t expected = DMK_HEADER_BYTES + std::uintmax_t{start[1]} * sides_of(start) * length;
    return file_size == expected && pointers_inside(start.subspan(DMK_HEADER_BYTES), length);
}

int dmk_read_geometry(std::uintmax_t file_size, std::span<const std::uint8_t> start, ImageGeometry& geometry) {
    geometry = ImageGeometry{};
    if (!dmk_recognises(file_size, start) || (start[4] & DMK_SINGLE_DENSITY) != 0) return DISK_SECTOR_NOT_FOUND;
    geometry.header_bytes = static_cast<int>(DMK_HEADER_BYTES);
    geometry.tracks = start[1];
    geometry.sides = sides_of(start);
    geometry.track_bytes = static_cast<int>(track_length(start));
    geometry.write_protected = start[0] == DMK_WRITE_PROTECT;
    return DISK_OK;
}

// Offset of a track side in the file, or -1 when the image has none there.
long long track_offset(const ImageGeometry& geometry, int head, int track) {
    if (head < 0 || head >= geometry.sides || track < 0 || track >= geometry.tracks) return -1;
    return geometry.header_bytes + (static_cast<long long>(track) * geometry.sides + head) * geometry.track_bytes;
}

// Reads the whole track side into bytes; returns its offset, or -1 with
// status set.
long long read_track(const ImageFile& image, int head, int track, std::vector<std::uint8_t>& bytes, int& status) {
    const long long offset = track_offset(image.geometry(), head, track);
    status = DISK_SECTOR_NOT_FOUND;
    if (offset < 0) return -1;
    bytes.resize(static_cast<std::size_t>(image.geometry().track_bytes));
    status = image.read(offset, bytes.data(), bytes.size());
    return status == DISK_OK ? offset : -1;
}

int dmk_read_sector(const ImageFile& image, int head, int track, int sector, int size_code, std::uint8_t* buffer) {
    std::vector<std::uint8_t> bytes;
    int status = DISK_OK;
    if (read_track(image, head, track, bytes, status) < 0) return status;
    const SectorPlace place = find_dmk_sector(bytes, track, sector, size_code);
    if (place.status != DISK_OK) return place.status;
    std::copy_n(bytes.begin() + static_cast<long>(place.mark) + 1, place.bytes, buffer);
    return check_sector_data(bytes, place);
}

// The data field is written afresh, mark and CRC included; the rest of the
// track stays as it was.
int dmk_write_sector(const ImageFile& image, int head, int track, int sector, int size_code,
                     const std::uint8_t* buffer) {
    std::vector<std::uint8_t> bytes;
    int status = DISK_OK;
    const long long offset = read_track(image, head, track, bytes, status);
    if (offset < 0) return status;
    const SectorPlace place = find_dmk_sector(bytes, track, sector, size_code);
    if (place.status != DISK_OK) return place.status;
    const std::vector<std::uint8_t> field = sector_data_field(std::span(buffer, place.bytes));
    return image.write(offset + static_cast<long long>(place.mark), field.data(), field.size());
}

// The image keeps the address fields it is given, whatever they name.
int dmk_format_track(const ImageFile& image, const TrackFormat& request) {
    const ImageGeometry& geometry = image.geometry();
    const long long offset = track_offset(geometry, request.head, request.track);
    if (offset < 0) return DISK_SECTOR_NOT_FOUND;
    const std::vector<std::uint8_t> bytes = build_dmk_track(static_cast<std::size_t>(geometry.track_bytes), request);
    if (bytes.empty()) return DISK_SECTOR_NOT_FOUND;
    return image.write(offset, bytes.data(), bytes.size());
}

// Double-density tracks, not yet formatted: no ID address marks, the
// bytes the gaps hold.
std::vector<std::uint8_t> dmk_blank_image(int tracks, int sides) {
    std::vector<std::uint8_t> image(DMK_HEADER_BYTES, 0);
    image[1] = static_cast<std::uint8_t>(tracks);
    image[2] = static_cast<std::uint8_t>(DMK_BLANK_TRACK_BYTES);
    image[3] = static_cast<std::uint8_t>(DMK_BLANK_TRACK_BYTES >> 8);
    image[4] = sides == 1 ? DMK_SINGLE_SIDED : 0;
    for (int side = 0; side < tracks * sides; ++side) {
        image.resize(image.size() + DMK_IDAM_TABLE_BYTES, 0);
        image.resize(image.size() + DMK_BLANK_TRACK_BYTES - DMK_IDAM_TABLE_BYTES, 0x4E);
    }
    return image;
}

}  // namespace

const ImageFormat dmk_image_format{
    "DMK",           ".dmk",  dmk_recognises, dmk_read_geometry, dmk_read_sector, dmk_write_sector, dmk_format_track,
    dmk_blank_image, nullptr, true,
};

}  // namespace vk::host
