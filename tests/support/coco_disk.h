// A COCO diskette image in a temporary directory, mounted as drive B: and
// used as settings.coco_drive, with the diskette services and the COCO file system
// state back at their start. The image bytes can be built and read back
// directly, and the fault hook records every diskette call.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "errors/error_state.h"
#include "platform/disk/disk_faults.h"

namespace vk::test {

using Bytes = std::vector<std::uint8_t>;

constexpr long COCO_IMAGE_BYTES = 35L * 18 * 256;

// Offset of a sector in a headerless single-sided 18-sector image.
constexpr long coco_offset(int track, int sector) { return (track * 18L + sector - 1) * 256; }

// An empty COCO diskette as our format leaves it: every byte 0xFF.
Bytes blank_coco_image();

// A fresh temporary directory, removed with everything in it.
Bytes read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const Bytes& bytes);

class CocoDiskTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The image of drive B: (initially absent).
    std::filesystem::path image;
    TempDir dir;

    Bytes image_bytes() const { return read_file(image); }
    // The image changed between operations: the next call opens it afresh.
    void write_image(const Bytes& bytes) const;
    // Writes a blank image (every byte 0xFF).
    void write_blank_image() const { write_image(blank_coco_image()); }
    void make_read_only() const;

    // Every diskette call since the last clear, and the vector 1Eh table each saw.
    std::vector<host::DiskCall> calls;
    std::vector<const std::uint8_t*> vectors_seen;
    // Fails the calls for which fail returns non-zero, with that status.
    void fail_when(std::function<int(const host::DiskCall&)> fail);
    int count(host::DiskOp op) const;
};

// size bytes that differ from position to position and with seed.
Bytes test_pattern(long size, int seed = 7);

// A whole COCO file written through coco_open / coco_write_block / coco_close,
// or read through coco_open / coco_read_block (which must then be at the end).
void write_coco_file(const std::string& name, const Bytes& data, int type);
Bytes read_coco_file(const std::string& name);

// The COCO diskette of drive B: has no file and 68 free granules.
void expect_empty_coco_disk();

// Runs action, which must end the operation; returns the error state it left.
ErrorState expect_abort(const std::function<void()>& action);

// Granule table bytes and directory entry bytes of an image.
const std::uint8_t* gat_of(const Bytes& image);
std::uint8_t* gat_of(Bytes& image);
const std::uint8_t* dir_entry_of(const Bytes& image, int sector, int index);

// Writes a directory entry into an image: name_ext is the 11 blank-padded
// characters, last_sector_bytes goes in big-endian.
void put_dir_entry(Bytes& image, int sector, int index, const char* name_ext, int type, int first_granule,
                   int last_sector_bytes);
// The byte count of an entry as stored (big-endian).
int stored_last_bytes(const std::uint8_t* entry);

}  // namespace vk::test
