// The rollback journal that makes every writing operation on a diskette
// image all or nothing. Before the operation first changes a block of the
// image, the block's old bytes go to a journal file beside the image, with
// the image's original size and whether it existed at all, and the journal
// (and, when it is new, its directory) is flushed to the disk; only then is
// the image written, in place. The operation commits by flushing the image,
// deleting the journal and flushing the directory. A journal found beside an
// image that no process holds the write lock of is hot: the writer that left
// it died part way, and putting its old bytes back gives the image as it was
// before that operation.
//
// The journal file, little-endian:
//
//   header  8 bytes "VKJOURN1", 8 bytes the image's original size, 1 byte
//           1 when the image existed (0: the operation made it), 3 bytes 0,
//           4 bytes the checksum of the 20 bytes before it
//   records one per saved block: 8 bytes its file offset, 4 bytes its
//           length, 4 bytes the checksum of offset, length and data, then
//           the old bytes
//
// Offsets are absolute offsets in the image file, so a journal may cover a
// range of a larger file (one drive of a hard disk image) as well as a
// whole image. A record that is cut short or fails its checksum ends the
// journal: it was being written when the writer died, and the image bytes
// it would have saved had not been touched yet.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/disk/hdb_drives.h"

namespace vk::host {

// What follows an image's name in the name of its journal.
constexpr const char* JOURNAL_SUFFIX = "-vkjournal";

// The journal of the image at image: IMAGE-vkjournal for a whole image,
// IMAGE-vkjournal-N for HDB-DOS drive N of a hard disk image (hdb_drive -1:
// the whole image), IMAGE-vkjournal-N+OFFSET for drive N of the drives
// that start OFFSET sectors into it, so that writers of different drives
// never share a journal.
std::string journal_path(const std::string& image, int hdb_drive, long long offset_sectors = 0);
// The journal of window (an HDB-DOS drive or the whole file) of image.
std::string journal_path(const std::string& image, const ImageWindow& window);

// Puts back what the journal at journal saved of the image at image, then
// deletes the journal. DISK_OK (undone tells whether anything had been
// saved: an empty or half-made journal saved nothing and is only deleted;
// no journal at all is DISK_OK with undone false), DISK_WRITE_PROTECTED
// when the image may not be written, or DISK_CONTROLLER_FAILURE.
// An image that is gone saved nothing to put back: the journal is deleted.
// range_end is where the window the journal covers ends: a file grown past
// it since (another drive of an HDB-DOS image, made by another writer) keeps
// its size, so that only this window's changes are undone.
int roll_back_journal(const std::string& journal, const std::string& image, bool& undone,
                      long long range_end = std::numeric_limits<long long>::max());

class ImageJournal {
public:
    // The bytes of a block saved at its first change; also how offsets are
    // rounded, so a granule's nine sector writes cost one or two records.
    static constexpr long long BLOCK_BYTES = 4096;
    // Blocks saved at once when the writes run on from the last one saved.
    static constexpr long long RUN_AHEAD_BLOCKS = 16;

    ImageJournal() = default;
    ImageJournal(const ImageJournal&) = delete;
    ImageJournal& operator=(const ImageJournal&) = delete;
    ~ImageJournal();

    // Starts the journal of an operation on window of the image at image
    // (an HDB-DOS drive, or by default the whole file), which changes
    // nothing outside it. Nothing is written until the first change.
    void start(const std::string& image, const ImageWindow& window = {});
    bool started() const { return !path_.empty(); }
    // Whether the journal file exists: the image may have changed.
    bool written() const { return fd_ >= 0; }
    // The create that before_create prepared for did not happen (the name
    // was taken meanwhile): the journal, which saved nothing, is deleted, so
    // that no rollback removes a file another program made.
    void cancel_create();
    const std::string& path() const { return path_; }

    // Each returns DISK_OK, or DISK_NO_JOURNAL when the journal cannot be
    // written (the image must then not be touched).
    // The image file does not exist and is about to be made.
    int before_create();
    // [offset, offset + count) of the image open as image_fd is about to
    // be written.
    int before_write(int image_fd, long long offset, long long count);
    // The image open as image_fd is about to get size bytes.
    int before_resize(int image_fd, long long size);

    // Makes the operation's changes final: the image (image_fd, or -1 to
    // open it by name) flushed, the journal deleted, the directory flushed.
    // The journal starts empty again. DISK_OK or DISK_CONTROLLER_FAILURE.
    int commit(int image_fd);
    // Puts the image back as it was at start (or at the last commit) and
    // deletes the journal; as roll_back_journal.
    int roll_back();
    // Forgets the journal of the operation (nothing on the disk changes).
    void stop();

private:
    int begin_file(long long original_size, bool existed);
    int save_blocks(int image_fd, long long from, long long to);
    int append(const std::vector<std::uint8_t>& bytes);
    void forget_file();

    std::string image_;
    std::string path_;
    long long range_begin_ = 0;
    long long range_end_ = 0;
    int fd_ = -1;
    long long original_size_ = 0;
    long long length_ = 0;       // bytes of the journal file
    std::set<long long> saved_;  // numbers of the blocks saved
};

}  // namespace vk::host
