#include "platform/disk/disk_image.h"

#include <cctype>
#include <string>

#include "platform/base/host_paths.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/image_file.h"

namespace vk::host {

namespace {

// Tried in order; the last one takes every image.
const ImageFormat* const IMAGE_FORMATS[] = {
    &vdk_image_format,
    &dmk_image_format,
    &hfe_image_format,
    &jvc_image_format,
};

std::string lower_extension(const std::string& path) {
    std::string extension = file_extension(path);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::size_t sector_size_of(const ImageFile& image) {
    return static_cast<std::size_t>(sector_bytes(image.geometry().sector_size_code));
}

}  // namespace

const ImageFormat& image_format_of(std::uintmax_t file_size, std::span<const std::uint8_t> start) {
    for (const ImageFormat* format : IMAGE_FORMATS) {
        if (format->recognises(file_size, start)) return *format;
    }
    return *IMAGE_FORMATS[std::size(IMAGE_FORMATS) - 1];
}

const ImageFormat& image_format_for_new(const std::string& path) {
    const std::string extension = lower_extension(path);
    for (const ImageFormat* format : IMAGE_FORMATS) {
        if (*format->extension != '\0' && extension == format->extension) return *format;
    }
    return *IMAGE_FORMATS[std::size(IMAGE_FORMATS) - 1];
}

long long sector_offset(const ImageGeometry& geometry, int head, int track, int sector) {
    const int index = sector - geometry.first_sector;
    if (head < 0 || head >= geometry.sides || track < 0 || track >= geometry.tracks || index < 0 ||
        index >= geometry.sectors_per_track) {
        return -1;
    }
    const long long sectors_before =
        (static_cast<long long>(track) * geometry.sides + head) * geometry.sectors_per_track + index;
    return geometry.header_bytes + sectors_before * sector_bytes(geometry.sector_size_code);
}

int read_sector_in_place(const ImageFile& image, int head, int track, int sector, int size_code, std::uint8_t* buffer) {
    const long long offset = sector_offset(image.geometry(), head, track, sector);
    if (offset < 0 || size_code != image.geometry().sector_size_code) return DISK_SECTOR_NOT_FOUND;
    return image.read(offset, buffer, sector_size_of(image));
}

int write_sector_in_place(const ImageFile& image, int head, int track, int sector, int size_code,
                          const std::uint8_t* buffer) {
    const long long offset = sector_offset(image.geometry(), head, track, sector);
    if (offset < 0 || size_code != image.geometry().sector_size_code) return DISK_SECTOR_NOT_FOUND;
    return image.write(offset, buffer, sector_size_of(image));
}

// Every field is checked before the first sector is written, so a refused
// call leaves the track as it was.
int format_track_in_place(const ImageFile& image, const TrackFormat& request) {
    const ImageGeometry& geometry = image.geometry();
    if (request.size_code != geometry.sector_size_code) return DISK_SECTOR_NOT_FOUND;
    std::vector<long long> offsets;
    for (int i = 0; i < request.count; ++i) {
        const std::uint8_t* field = request.address_fields + 4 * i;
        const long long offset = sector_offset(geometry, request.head, request.track, field[2]);
        if (field[0] != request.track || field[1] != request.head || field[3] != geometry.sector_size_code ||
            offset < 0) {
            return DISK_SECTOR_NOT_FOUND;
        }
        offsets.push_back(offset);
    }
    const std::vector<std::uint8_t> filled(sector_size_of(image), request.fill);
    for (long long offset : offsets) {
        if (int written = image.write(offset, filled.data(), filled.size())) return written;
    }
    return DISK_OK;
}

}  // namespace vk::host
