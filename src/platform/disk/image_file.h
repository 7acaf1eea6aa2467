// A diskette image file opened for one operation: opened and recognised at
// the operation's first diskette call and closed at its end, so that an
// image changed or replaced behind the program's back between operations is
// seen at the next one, like a diskette swapped in the drive. Every failure
// comes back as the BIOS status a PC would give. Under a writing operation
// every change goes through the operation's journal first.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk/disk_image.h"
#include "platform/disk/hdb_drives.h"
#include "platform/disk/image_memory.h"

namespace vk::host {

class ImageJournal;
class ImageLock;

// What the image files did since the counts were last reset: the tests'
// and the benchmarks' measure of the work an operation costs.
struct ImageCounts {
    long opens = 0;
    long reads = 0;   // reads of the file (one pread each, but for an interruption)
    long writes = 0;  // writes of the file
    long long bytes_read = 0;
    long long bytes_written = 0;
    long long bytes_recalled = 0;  // read again from what the operation kept
};
const ImageCounts& image_counts();
void reset_image_counts();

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
    // DISK_CONTROLLER_FAILURE without opening it. With writing the file is
    // opened for writing when it may be written (by its file mode and the
    // host); one that may not is opened for reading, and writable() is false.
    //
    // One drive of an HDB-DOS image (named, or drive 0 of its plain path) is
    // a headerless 35-track single-sided disk of its own: every offset is
    // within the drive, and nothing outside it is read or written. A drive
    // that starts at or past the end of the file is missing (DISK_TIMEOUT,
    // is_new()); the variant of 512-byte sectors gives DISK_HDB_512_SECTORS.
    int open(int drive, bool writing);
    // The image file is missing or empty; its format is then the one its
    // name asks for.
    bool is_new() const { return missing_ || empty_; }
    const std::string& path() const { return path_; }
    const ImageFormat& format() const { return *format_; }
    const ImageGeometry& geometry() const { return geometry_; }
    // The bytes of the file the image is: an HDB-DOS drive or the whole file.
    const ImageWindow& window() const { return window_; }
    // An HDB-DOS drive the file holds only in part.
    bool is_partial_drive() const;
    // Opened for writing, and its header does not write-protect it.
    bool writable() const { return fd_ >= 0 && opened_for_writing_ && !geometry_.write_protected; }
    bool opened_for_writing() const { return opened_for_writing_; }
    int fd() const { return fd_; }
    // The journal every change goes through first (none: changes go
    // straight to the file).
    void set_journal(ImageJournal* journal) { journal_ = journal; }
    // The operation's write lock, taken on the image create_blank makes when
    // the image was missing as the operation began (none: not writing).
    void set_write_lock(ImageLock* lock) { write_lock_ = lock; }
    // Keeps what is read and written from now on, and reads it again from
    // memory (image_memory.h): only for an operation that holds the
    // image's write lock.
    void keep_bytes(bool on) { memory_.enable(on); }
    // What the image's format keeps of this open image between its calls,
    // so that a call need not repeat its work (HFE: the tracks it last
    // decoded); it goes with the image at the end of the operation.
    std::any& format_memo() const { return format_memo_; }

    // Makes the image file an image of its format with these tracks and
    // sides, to be formatted track by track: a new one (missing or empty) in
    // the format its name asks for, an existing one in its own format. For
    // a format whose calls write whole tracks only the part before the
    // first track is written, the tracks being left to the format calls, so
    // that every byte of the image is written once. Then recognises the
    // image again.
    // An HDB-DOS drive is only ever made as it is, 35 tracks on one side
    // (else DISK_SECTOR_NOT_FOUND), in its own place; a drive that would
    // leave a gap before it is not made (DISK_TIMEOUT).
    int create_blank(int tracks, int sides);

    // Offsets count from the start of the window; an HDB-DOS drive gives
    // DISK_SECTOR_NOT_FOUND for bytes past its end.
    int read(long long offset, std::uint8_t* buffer, std::size_t count) const;
    int write(long long offset, const std::uint8_t* buffer, std::size_t count) const;

private:
    int read_geometry();
    int read_drive_geometry(std::uintmax_t file_size);
    bool outside_window(long long offset, std::size_t count) const;
    // At offsets of the file itself.
    int read_file(long long offset, std::uint8_t* buffer, std::size_t count) const;
    int write_file(long long offset, const std::uint8_t* buffer, std::size_t count) const;
    int truncate(long long size) const;

    int fd_ = -1;
    bool opened_for_writing_ = false;
    bool missing_ = false;
    bool empty_ = false;
    ImageWindow window_;
    std::string path_;
    const ImageFormat* format_ = nullptr;
    ImageGeometry geometry_;
    ImageJournal* journal_ = nullptr;
    ImageLock* write_lock_ = nullptr;
    int drive_ = -1;
    mutable ImageMemory memory_;
    mutable std::any format_memo_;
};

}  // namespace vk::host
