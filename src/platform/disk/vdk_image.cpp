// VDK diskette images, the ".vdk" files of XRoar and the Dragon emulators.
//
// A VDK image is a header that begins with the signature "dk", then the
// sectors: track 0 first, and within a track, with two sides, all of head 0
// and then all of head 1; 18 sectors of 256 bytes from sector 1 in
// numerical order. The header, little-endian:
//
//   bytes 0-1   "dk"
//   bytes 2-3   header length, the offset of the first sector (at least 12)
//   byte 4      VDK version the file was written in (0x10)
//   byte 5      oldest VDK version that can read it (0x10)
//   byte 6      what made the file (3: a tool), byte 7 its version
//   byte 8      tracks
//   byte 9      sides (1 or 2)
//   byte 10     flags: bit 0 write protect; bits 1-3 locks and disk sets,
//               not used here
//   byte 11     bits 0-2 compression (not supported when set), bits 3-7
//               the length of the disk's name
//   bytes 12-   the name, and any further header bytes
//
// An image is taken for VDK when it begins with the signature and holds
// whole sectors after its header. The track count is the header's, as far
// as the file holds whole tracks.
#include "platform/disk/disk_image.h"

#include <algorithm>
#include <iterator>

#include "platform/disk/bios_disk.h"

namespace vk::host {

namespace {

constexpr std::size_t VDK_HEADER_MINIMUM = 12;
constexpr std::uint8_t VDK_VERSION = 0x10;
constexpr std::uint8_t VDK_MADE_BY_A_TOOL = 3;
constexpr int VDK_SECTORS = 18;
constexpr int VDK_SIZE_CODE = 1;
constexpr std::uint8_t VDK_WRITE_PROTECT = 0x01;
constexpr std::uint8_t VDK_COMPRESSION = 0x07;

std::uintmax_t header_length(std::span<const std::uint8_t> start) {
    return static_cast<std::uintmax_t>(start[2] | start[3] << 8);
}

// The signature, and a header after which the file holds whole sectors: a
// headerless JVC image whose first file begins with a VDK header (a VDK
// image copied onto the diskette) has a sector's worth too few or too many.
bool vdk_recognises(std::uintmax_t file_size, std::span<const std::uint8_t> start) {
    if (start.size() < VDK_HEADER_MINIMUM || start[0] != 'd' || start[1] != 'k') return false;
    const std::uintmax_t header = header_length(start);
    return header >= VDK_HEADER_MINIMUM && header <= file_size &&
           (file_size - header) % static_cast<std::uintmax_t>(sector_bytes(VDK_SIZE_CODE)) == 0;
}

int vdk_read_geometry(std::uintmax_t file_size, std::span<const std::uint8_t> start, ImageGeometry& geometry) {
    geometry = ImageGeometry{};
    if (!vdk_recognises(file_size, start)) return DISK_SECTOR_NOT_FOUND;
    geometry.header_bytes = static_cast<int>(header_length(start));
    geometry.sectors_per_track = VDK_SECTORS;
    geometry.sector_size_code = VDK_SIZE_CODE;
    geometry.sides = start[9];
    geometry.write_protected = (start[10] & VDK_WRITE_PROTECT) != 0;
    if (start[5] > VDK_VERSION || (start[11] & VDK_COMPRESSION) != 0 || geometry.sides < 1 || geometry.sides > 2) {
        return DISK_SECTOR_NOT_FOUND;
    }
    const std::uintmax_t track_bytes =
        static_cast<std::uintmax_t>(VDK_SECTORS) * geometry.sides * sector_bytes(VDK_SIZE_CODE);
    const std::uintmax_t held = (file_size - static_cast<std::uintmax_t>(geometry.header_bytes)) / track_bytes;
    geometry.tracks = static_cast<int>(held < start[8] ? held : start[8]);
    return DISK_OK;
}

// A 12-byte header without a name, then every sector byte 0xFF.
std::vector<std::uint8_t> vdk_blank_image(int tracks, int sides) {
    const std::uint8_t header[] = {'d',
                                   'k',
                                   VDK_HEADER_MINIMUM,
                                   0,
                                   VDK_VERSION,
                                   VDK_VERSION,
                                   VDK_MADE_BY_A_TOOL,
                                   0,
                                   static_cast<std::uint8_t>(tracks),
                                   static_cast<std::uint8_t>(sides),
                                   0,
                                   0};
    // Made to its whole size at once: GCC 12's optimiser warns falsely on a
    // small vector grown by resize.
    std::vector<std::uint8_t> image(sizeof header + static_cast<std::size_t>(tracks * sides) * VDK_SECTORS * 256, 0xFF);
    std::copy(std::begin(header), std::end(header), image.begin());
    return image;
}

}  // namespace

const ImageFormat vdk_image_format{
    "VDK",
    ".vdk",
    vdk_recognises,
    vdk_read_geometry,
    read_sector_in_place,
    write_sector_in_place,
    format_track_in_place,
    vdk_blank_image,
    nullptr,
    true,
};

}  // namespace vk::host
