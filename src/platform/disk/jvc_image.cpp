// JVC diskette images, the ".dsk" files of CoCo emulators and tools.
//
// A JVC image is an optional header followed by the sectors: track 0 first,
// and within a track, with two sides, all of head 0 and then all of head 1;
// the sectors of one track side in numerical order. Nothing marks the header
// but its length, which is the file size modulo 256 (the sector data is a
// whole number of 256-byte blocks). Its bytes, each with a default that
// applies when the header is shorter:
//
//   byte 0  sectors per track            default 18
//   byte 1  sides (1 or 2)               default 1
//   byte 2  sector size code             default 1 (0 = 128, 1 = 256,
//                                                   2 = 512, 3 = 1024 bytes)
//   byte 3  number of the first sector   default 1
//   byte 4  sector attribute flag        default 0; images that set it keep
//                                        an attribute byte before each
//                                        sector, which is not supported
//
// Further header bytes are not interpreted. The track count is whatever
// the file holds in whole tracks (35, 40 and 80 are the usual ones).
//
// Without a header the size alone tells the sides, but for one size:
//   161,280  35 tracks, one side      184,320  40 tracks, one side
//   737,280  80 tracks, two sides     368,640  40 tracks on two sides or
//                                              80 on one
// A 368,640-byte image is the one whose Disk BASIC directory track (17 of
// side 0) the content shows: 17 tracks into the file on one side, 34 track
// sides in on two. When both places or neither show one, it is 80 tracks
// on one side, as other emulators and tools take it. Formatting blanks
// what tells, so a format makes such an image afresh with the header that
// says two sides.
#include "platform/disk/disk_image.h"

#include <array>

#include "platform/disk/bios_disk.h"
#include "platform/disk/image_file.h"

namespace vk::host {

namespace {

constexpr int DEFAULT_SECTORS = 18;
constexpr std::uintmax_t DEFAULT_TRACK_BYTES = DEFAULT_SECTORS * 256;
constexpr std::uintmax_t TWO_SIDED_80_TRACKS = 2 * 80 * DEFAULT_TRACK_BYTES;  // 737,280
constexpr std::uintmax_t EITHER_SIDES = 80 * DEFAULT_TRACK_BYTES;             // 368,640
constexpr int DIRECTORY_TRACK = 17;
constexpr int LINK_LIMIT = 158;  // granule numbers of the longest table

// Nothing marks a JVC image: it is what an image is when no other format
// recognises it.
bool jvc_recognises(std::uintmax_t, std::span<const std::uint8_t>) { return true; }

int jvc_read_geometry(std::uintmax_t file_size, std::span<const std::uint8_t> start, ImageGeometry& geometry) {
    geometry = ImageGeometry{};
    geometry.header_bytes = static_cast<int>(file_size % 256);
    if (start.size() < static_cast<std::size_t>(geometry.header_bytes)) return DISK_CONTROLLER_FAILURE;
    const auto header = start.first(static_cast<std::size_t>(geometry.header_bytes));
    if (header.size() > 0) geometry.sectors_per_track = header[0];
    if (header.size() > 1) geometry.sides = header[1];
    if (header.size() > 2) geometry.sector_size_code = header[2];
    if (header.size() > 3) geometry.first_sector = header[3];
    const bool attributes = header.size() > 4 && header[4] != 0;
    if (attributes || geometry.sectors_per_track == 0 || geometry.sides < 1 || geometry.sides > 2 ||
        geometry.sector_size_code > 3) {
        return DISK_SECTOR_NOT_FOUND;
    }
    if (header.empty() && file_size == TWO_SIDED_80_TRACKS) geometry.sides = 2;
    const std::uintmax_t track_bytes = static_cast<std::uintmax_t>(geometry.sectors_per_track) * geometry.sides *
                                       sector_bytes(geometry.sector_size_code);
    const std::uintmax_t tracks = (file_size - header.size()) / track_bytes;
    geometry.tracks = tracks > 255 ? 255 : static_cast<int>(tracks);
    return DISK_OK;
}

// Whether the track at offset holds a Disk BASIC granule table (sector 2)
// and directory (sector 3): a table of values Disk BASIC writes for its
// first 68 granules, and something in it or in the directory besides the
// 0xFF that formatting leaves in every sector wherever it lies.
bool directory_track_at(const ImageFile& image, long long offset) {
    std::array<std::uint8_t, 512> sectors{};
    if (image.read(offset + 256, sectors.data(), sectors.size()) != DISK_OK) return false;
    for (int granule = 0; granule < 68; ++granule) {
        const int value = sectors[static_cast<std::size_t>(granule)];
        if (value >= LINK_LIMIT && (value < 0xC0 || value > 0xC9) && value < 0xFE) return false;
    }
    for (int i = 0; i <= 256; ++i) {
        if (sectors[static_cast<std::size_t>(i)] != 0xFF) return true;
    }
    return false;
}

int jvc_settle_geometry(const ImageFile& image, ImageGeometry& geometry) {
    const bool either = geometry.header_bytes == 0 && geometry.sides == 1 &&
                        static_cast<std::uintmax_t>(geometry.tracks) * DEFAULT_TRACK_BYTES == EITHER_SIDES;
    if (!either) return DISK_OK;
    const auto track_side = static_cast<long long>(DEFAULT_TRACK_BYTES);
    if (directory_track_at(image, 2 * DIRECTORY_TRACK * track_side) &&
        !directory_track_at(image, DIRECTORY_TRACK * track_side)) {
        geometry.sides = 2;
        geometry.tracks = 40;
        geometry.sides_from_content = true;
    }
    return DISK_OK;
}

// Every sector byte 0xFF. One side needs no header; two sides need the
// first two header bytes (18 sectors, 2 sides), without which the image
// would read as one side of twice the tracks.
std::vector<std::uint8_t> jvc_blank_image(int tracks, int sides) {
    // Made to its whole size at once: GCC 12's optimiser warns falsely on a
    // small vector grown by resize.
    const std::size_t header_bytes = sides == 2 ? 2 : 0;
    std::vector<std::uint8_t> image(header_bytes + static_cast<std::size_t>(tracks * sides) * 18 * 256, 0xFF);
    if (sides == 2) {
        image[0] = 18;
        image[1] = 2;
    }
    return image;
}

}  // namespace

ImageGeometry hdb_drive_geometry(long long bytes_held) {
    ImageGeometry geometry;
    geometry.tracks = static_cast<int>(bytes_held / (static_cast<long long>(geometry.sectors_per_track) * 256));
    return geometry;
}

const ImageFormat jvc_image_format{
    "JVC",
    "",
    jvc_recognises,
    jvc_read_geometry,
    read_sector_in_place,
    write_sector_in_place,
    format_track_in_place,
    jvc_blank_image,
    jvc_settle_geometry,
    true,
};

}  // namespace vk::host
