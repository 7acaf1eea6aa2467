// A diskette image file opened for the length of one BIOS diskette call, so
// that nothing is cached between calls: an image changed or replaced behind
// the program's back is seen at the next call, like a diskette swapped in
// the drive. Every failure comes back as the BIOS status a PC would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/disk/disk_image.h"

namespace vk::host {

class ImageFile {
public:
    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();

    // Opens the image mounted on drive, recognises its format by its
    // content and reads its geometry. An empty drive or a missing file
    // gives DISK_TIMEOUT, an empty file DISK_SECTOR_NOT_FOUND (is_new()
    // tells both), a directory drive DISK_SECTOR_NOT_FOUND, anything but a
    // regular file (a FIFO, a device, a socket, a directory) at once
    // DISK_CONTROLLER_FAILURE without opening it, and an image that may not
    // be written, by its file mode or its header, DISK_WRITE_PROTECTED when
    // writing is asked for.
    int open(int drive, bool writing);
    // The image file is missing or empty; its format is then the one its
    // name asks for.
    bool is_new() const { return missing_ || empty_; }
    const std::filesystem::path& path() const { return path_; }
    const ImageFormat& format() const { return *format_; }
    const ImageGeometry& geometry() const { return geometry_; }

    // Makes the image file the blank image of its format with these tracks
    // and sides, then reads its geometry: a new one (missing or empty) in
    // the format its name asks for, an existing one in its own format,
    // whose old bytes are kept until the object ends. On failure the file
    // is as it was.
    int create_blank(int tracks, int sides);
    // Takes back what create_blank made when a format call that made it
    // fails: the file goes again, is empty again or holds its old bytes.
    void undo_blank();

    int read(long long offset, std::uint8_t* buffer, std::size_t count) const;
    int write(long long offset, const std::uint8_t* buffer, std::size_t count) const;

private:
    int read_geometry();
    int read_whole(std::vector<std::uint8_t>& bytes) const;
    int truncate(long long size) const;

    int fd_ = -1;
    bool missing_ = false;
    bool empty_ = false;
    bool made_ = false;          // create_blank made the file
    bool blank_written_ = false; // create_blank wrote the blank image into it
    std::vector<std::uint8_t> old_bytes_;  // what an existing image held before
    std::filesystem::path path_;
    const ImageFormat* format_ = nullptr;
    ImageGeometry geometry_;
};

}  // namespace vk::host
