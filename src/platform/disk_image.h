// The diskette image formats behind the BIOS diskette services. Each format
// tells where the sectors of its images lie; the services then read and
// write sectors in place in the image file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace vk::host {

// Where the sectors of one image lie.
struct ImageGeometry {
    int header_bytes = 0;       // bytes before the first track
    int sectors_per_track = 18;
    int sides = 1;              // with two, head 0 and head 1 of each track in turn
    int sector_size_code = 1;   // 0 = 128, 1 = 256, 2 = 512, 3 = 1024 bytes
    int first_sector = 1;       // number of the first sector of every track
    int tracks = 0;             // whole tracks the file holds
};

constexpr int sector_bytes(int size_code) { return 128 << size_code; }

struct ImageFormat {
    const char* name;
    // Whether this format reads the image at path.
    bool (*claims)(const std::filesystem::path& path);
    // Works out the geometry from the file size and the file's first bytes
    // (at most 256 of them). Returns DISK_OK, or the status a diskette of
    // that kind gives (DISK_SECTOR_NOT_FOUND for a layout it cannot hold).
    int (*read_geometry)(std::uintmax_t file_size, std::span<const std::uint8_t> start,
                         ImageGeometry& geometry);
    // The image made when track 0 of a missing image file is formatted.
    ImageGeometry blank;
    std::uint8_t blank_fill;
};

extern const ImageFormat jvc_image_format;

// The first format of the table that claims the path.
const ImageFormat& image_format_for(const std::filesystem::path& path);

// Byte offset of a sector in the image, or -1 when the image does not hold
// that head, track or sector.
long long sector_offset(const ImageGeometry& geometry, int head, int track, int sector);

}  // namespace vk::host
