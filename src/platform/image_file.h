// A diskette image file opened for the length of one BIOS diskette call, so
// that nothing is cached between calls: an image changed or replaced behind
// the program's back is seen at the next call, like a diskette swapped in
// the drive. Every failure comes back as the BIOS status a PC would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/disk_image.h"

namespace vk::host {

class ImageFile {
public:
    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();

    // Opens the image mounted on drive and reads its geometry. An empty
    // drive or a missing file gives DISK_TIMEOUT (missing() tells the
    // second), a directory drive DISK_SECTOR_NOT_FOUND, an image that may
    // not be written DISK_WRITE_PROTECTED when writing is asked for.
    int open(int drive, bool writing);
    bool missing() const { return missing_; }
    const std::filesystem::path& path() const { return path_; }
    const ImageFormat& format() const { return *format_; }
    const ImageGeometry& geometry() const { return geometry_; }

    // Makes the missing image file as the format's blank image, then opens it.
    int create_blank();

    int read(long long offset, std::uint8_t* buffer, std::size_t count) const;
    int write(long long offset, const std::uint8_t* buffer, std::size_t count) const;

private:
    int read_geometry();

    int fd_ = -1;
    bool missing_ = false;
    std::filesystem::path path_;
    const ImageFormat* format_ = nullptr;
    ImageGeometry geometry_;
};

}  // namespace vk::host
