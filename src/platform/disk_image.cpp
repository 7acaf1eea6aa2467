#include "platform/disk_image.h"

namespace vk::host {

namespace {

// Tried in order; the last one claims every image.
const ImageFormat* const IMAGE_FORMATS[] = {
    &jvc_image_format,
};

}  // namespace

const ImageFormat& image_format_for(const std::filesystem::path& path) {
    for (const ImageFormat* format : IMAGE_FORMATS) {
        if (format->claims(path)) return *format;
    }
    return *IMAGE_FORMATS[std::size(IMAGE_FORMATS) - 1];
}

long long sector_offset(const ImageGeometry& geometry, int head, int track, int sector) {
    const int index = sector - geometry.first_sector;
    if (head < 0 || head >= geometry.sides || track < 0 || track >= geometry.tracks ||
        index < 0 || index >= geometry.sectors_per_track) {
        return -1;
    }
    const long long sectors_before =
        (static_cast<long long>(track) * geometry.sides + head) * geometry.sectors_per_track + index;
    return geometry.header_bytes + sectors_before * sector_bytes(geometry.sector_size_code);
}

}  // namespace vk::host
