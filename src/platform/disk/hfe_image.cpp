// HFE diskette images (version 1, "HXCPICFE"), the files of the HxC floppy
// emulator and of Gotek drives with its firmware, and what Greaseweazle
// makes of a real floppy. They keep each track as the bit cells that pass
// the drive's head (see mfm_cells.h): the bytes the controller reads, with
// the address marks and CRCs of floppy_track.h, are decoded from them, and
// a write encodes the data field afresh in place.
//
// A 512-byte header (little-endian), the rest of it 0xFF:
//
//   bytes 0-7   "HXCPICFE"
//   byte 8      format revision, 0
//   byte 9      tracks
//   byte 10     sides (1 or 2)
//   byte 11     track encoding: 0 IBM MFM, 1 Amiga MFM, 2 IBM FM, 3 FM,
//               0xFF unknown
//   bytes 12-13 bit rate in kbit/s (250 for double density)
//   bytes 14-15 rpm (300)
//   byte 16     the drive interface the emulator offers (7: Shugart)
//   byte 17     1
//   bytes 18-19 where the track list lies, in 512-byte blocks
//   byte 20     0x00 write-protected, 0xFF not
//   byte 21     0xFF single step
//   bytes 22-25 alternative encodings of track 0 (0xFF: none)
//
// The track list holds per track its first block and its length in bytes,
// both sides together (16 bits each). A track lies in whole 512-byte
// blocks: 256 bytes of cells of side 0, then 256 of side 1, in turn. The
// geometry's header_bytes is where the track list lies.
//
// Version 3 ("HXCHFEV3") puts opcodes among the cells; such an image, or
// one of another revision, gives DISK_MEDIA_NOT_SUPPORTED. FM tracks are
// refused as single-density DMK images are (every sector is not found).
#include <algorithm>
#include <any>
#include <array>
#include <cstring>

#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/floppy_track.h"
#include "platform/disk/image_file.h"
#include "platform/disk/mfm_cells.h"

namespace vk::host {

namespace {

constexpr char HFE_SIGNATURE[] = "HXCPICFE";
constexpr char HFE_V3_SIGNATURE[] = "HXCHFEV3";
constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr std::size_t HFE_BLOCK = 512;
constexpr std::size_t SIDE_HALF = HFE_BLOCK / 2;
constexpr std::size_t TRACK_ENTRY_BYTES = 4;
constexpr std::uint8_t IBM_FM = 2;
constexpr std::uint8_t EMULATOR_FM = 3;
constexpr std::uint8_t HFE_WRITE_PROTECT = 0x00;
constexpr std::uint8_t SHUGART_INTERFACE = 7;
constexpr int DOUBLE_DENSITY_KBITS = 250;
constexpr int RPM = 300;
// Cells of one side at 250 kbit/s and 300 rpm: two a bit, a fifth of a
// second, 8 to a byte.
constexpr std::size_t BLANK_SIDE_BYTES = DOUBLE_DENSITY_KBITS * 1000 * 2 / (RPM / 60) / 8;

int little16(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

void put_little16(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::size_t whole_blocks(std::size_t bytes) { return (bytes + HFE_BLOCK - 1) / HFE_BLOCK; }

// Where byte at of a side's cells lies among its track's blocks.
std::size_t block_offset(int side, std::size_t at) {
    return at / SIDE_HALF * HFE_BLOCK + static_cast<std::size_t>(side) * SIDE_HALF + at % SIDE_HALF;
}

bool signature_is(std::span<const std::uint8_t> start, const char* signature) {
    return std::memcmp(start.data(), signature, SIGNATURE_BYTES) == 0;
}

// Either signature, so that a version 3 image is refused as one rather
// than taken for a JVC image and formatted over.
bool hfe_recognises(std::uintmax_t file_size, std::span<const std::uint8_t> start) {
    return file_size >= 2 * HFE_BLOCK && start.size() >= SIGNATURE_BYTES &&
           (signature_is(start, HFE_SIGNATURE) || signature_is(start, HFE_V3_SIGNATURE));
}

int hfe_read_geometry(std::uintmax_t file_size, std::span<const std::uint8_t> start, ImageGeometry& geometry) {
    geometry = ImageGeometry{};
    if (!hfe_recognises(file_size, start) || start.size() < 26) return DISK_SECTOR_NOT_FOUND;
    if (!signature_is(start, HFE_SIGNATURE) || start[8] != 0) return DISK_MEDIA_NOT_SUPPORTED;
    geometry.tracks = start[9];
    geometry.sides = start[10];
    geometry.header_bytes = little16(start, 18) * static_cast<int>(HFE_BLOCK);
    geometry.write_protected = start[20] == HFE_WRITE_PROTECT;
    if (geometry.tracks == 0 || geometry.sides < 1 || geometry.sides > 2 || geometry.header_bytes == 0 ||
        start[11] == IBM_FM || start[11] == EMULATOR_FM) {
        return DISK_SECTOR_NOT_FOUND;
    }
    return DISK_OK;
}

// A track side: its track's blocks as the file holds them (the last one up
// to the end of side 1's cells), and the cells of the side.
struct HfeTrack {
    long long offset = 0;
    int side = 0;
    std::vector<std::uint8_t> blocks;
    std::vector<std::uint8_t> cells;
};

int read_hfe_track(const ImageFile& image, int head, int track, HfeTrack& out) {
    const ImageGeometry& geometry = image.geometry();
    if (head < 0 || head >= geometry.sides || track < 0 || track >= geometry.tracks) return DISK_SECTOR_NOT_FOUND;
    std::uint8_t entry[TRACK_ENTRY_BYTES];
    const long long at = geometry.header_bytes + static_cast<long long>(TRACK_ENTRY_BYTES) * track;
    if (int status = image.read(at, entry, sizeof entry)) return status;
    const std::size_t block = static_cast<std::size_t>(little16(entry, 0));
    const std::size_t length = static_cast<std::size_t>(little16(entry, 2));
    if (block == 0 || length < 2) return DISK_SECTOR_NOT_FOUND;
    out.offset = static_cast<long long>(block * HFE_BLOCK);
    out.side = head;
    // Up to the last byte of side 1, so that a file whose last block is
    // cut short after it still reads.
    out.blocks.resize(block_offset(1, length / 2 - 1) + 1);
    if (int status = image.read(out.offset, out.blocks.data(), out.blocks.size())) return status;
    out.cells.resize(length / 2);
    // A side's cells lie in runs of SIDE_HALF bytes, one in each block.
    for (std::size_t from = 0; from < out.cells.size(); from += SIDE_HALF) {
        const std::size_t run = std::min(SIDE_HALF, out.cells.size() - from);
        std::copy_n(out.blocks.begin() + static_cast<long>(block_offset(head, from)), run,
                    out.cells.begin() + static_cast<long>(from));
    }
    return DISK_OK;
}

// The track sides last decoded, kept with the open image so that the
// sectors of a track read one after another decode its 100,000 cells once
// (and a file's track and the directory track read in turn stay decoded
// both). A kept side stands for the side only while the cells read now are
// the same, so a write of it, by this program or another, is seen.
struct DecodedSide {
    long long offset = -1;
    int side = 0;
    std::vector<std::uint8_t> cells;
    MfmBytes read;
};
constexpr std::size_t DECODED_SIDES_KEPT = 4;
using DecodedSides = std::array<DecodedSide, DECODED_SIDES_KEPT>;  // the last used first

DecodedSide& decoded(const ImageFile& image, const HfeTrack& side) {
    std::any& memo = image.format_memo();
    auto* kept = std::any_cast<DecodedSides>(&memo);
    if (kept == nullptr) kept = &memo.emplace<DecodedSides>();
    const auto same = [&](const DecodedSide& entry) { return entry.offset == side.offset && entry.side == side.side; };
    auto found = std::find_if(kept->begin(), kept->end(), same);
    if (found == kept->end()) found = kept->end() - 1;
    // The side found (or the one used longest ago) moves to the front.
    std::rotate(kept->begin(), found, found + 1);
    DecodedSide& entry = kept->front();
    if (!same(entry) || entry.cells != side.cells) {
        entry.offset = side.offset;
        entry.side = side.side;
        entry.cells = side.cells;
        entry.read = decode_mfm(side.cells);
    }
    return entry;
}

// The kept side after its data field at mark was written as field, the
// cells from first to end anew: the bytes read from the new cells are the
// old ones with the field in place when the field's bytes lay one after
// another and no sync mark came or went, and then the side need not be
// decoded again at the next call. Otherwise (or for a write that failed)
// the cells read next differ from the kept ones, and are decoded afresh.
void keep_written_field(DecodedSide& kept, const HfeTrack& side, std::size_t mark, std::span<const std::uint8_t> field,
                        std::size_t first, std::size_t end) {
    MfmBytes& read = kept.read;
    bool in_place = mark + field.size() <= read.bytes.size();
    for (std::size_t i = 0; i < field.size() && in_place; ++i) {
        in_place = read.cells_at[mark + i] == first + i * MFM_CELLS_PER_BYTE;
    }
    // Only the field's first byte, its address mark, follows a sync mark:
    // it may not become an ID mark or cease to be one.
    in_place = in_place && !field.empty() && (read.bytes[mark] == ID_MARK) == (field[0] == ID_MARK);
    if (!in_place || !same_sync_marks(kept.cells, side.cells, first, end)) {
        kept.offset = -1;
        return;
    }
    std::copy(field.begin(), field.end(), read.bytes.begin() + static_cast<long>(mark));
    kept.cells = side.cells;
}

// Writes bytes first to end of the side's cells back where they lie: one
// span of the file, the other side's bytes within it as they were.
int write_hfe_cells(const ImageFile& image, HfeTrack& track, std::size_t first, std::size_t end) {
    end = std::min(end, track.cells.size());
    if (first >= end) return DISK_OK;
    for (std::size_t i = first; i < end; ++i) track.blocks[block_offset(track.side, i)] = track.cells[i];
    const std::size_t from = block_offset(track.side, first);
    const std::size_t to = block_offset(track.side, end - 1) + 1;
    return image.write(track.offset + static_cast<long long>(from), track.blocks.data() + from, to - from);
}

int hfe_read_sector(const ImageFile& image, int head, int track, int sector, int size_code, std::uint8_t* buffer) {
    HfeTrack side;
    if (int status = read_hfe_track(image, head, track, side)) return status;
    const MfmBytes& read = decoded(image, side).read;
    const SectorPlace place = find_sector(read.bytes, read.id_marks, track, sector, size_code);
    if (place.status != DISK_OK) return place.status;
    std::copy_n(read.bytes.begin() + static_cast<long>(place.mark) + 1, place.bytes, buffer);
    return check_sector_data(read.bytes, place);
}

// The data field is written afresh from its mark, CRC included, and the
// clock after it set for the byte that follows; the rest of the track
// stays as it was.
int hfe_write_sector(const ImageFile& image, int head, int track, int sector, int size_code,
                     const std::uint8_t* buffer) {
    HfeTrack side;
    if (int status = read_hfe_track(image, head, track, side)) return status;
    DecodedSide& kept = decoded(image, side);
    const MfmBytes& read = kept.read;
    const SectorPlace place = find_sector(read.bytes, read.id_marks, track, sector, size_code);
    if (place.status != DISK_OK) return place.status;
    const std::vector<std::uint8_t> field = sector_data_field(std::span(buffer, place.bytes));
    const std::size_t first = read.cells_at[place.mark];
    const std::size_t end = first + field.size() * MFM_CELLS_PER_BYTE;
    // A field the track cannot hold whole (a sync mark inside it moved the
    // byte boundaries) is not written at all.
    if (end > side.cells.size() * 8) return DISK_SECTOR_NOT_FOUND;
    encode_mfm(side.cells, first, field, {}, read.bytes[place.mark - 1] & 1);
    mend_mfm_clock(side.cells, end);
    keep_written_field(kept, side, place.mark, field, first, end);
    return write_hfe_cells(image, side, first / 8, end / 8 + 1);
}

// The image keeps the address fields it is given, whatever they name.
int hfe_format_track(const ImageFile& image, const TrackFormat& request) {
    HfeTrack side;
    if (int status = read_hfe_track(image, request.head, request.track, side)) return status;
    const TrackLayout layout = lay_out_track(side.cells.size() * 8 / MFM_CELLS_PER_BYTE, request);
    if (layout.bytes.empty()) return DISK_SECTOR_NOT_FOUND;
    std::vector<std::size_t> marks = layout.id_marks;
    marks.insert(marks.end(), layout.data_marks.begin(), layout.data_marks.end());
    encode_mfm(side.cells, 0, layout.bytes, marks, 0);
    return write_hfe_cells(image, side, 0, side.cells.size());
}

// Double-density tracks of 250 kbit/s at 300 rpm, not yet formatted: gap
// bytes all round, on both halves of every block.
std::vector<std::uint8_t> hfe_blank_image(int tracks, int sides) {
    const std::size_t count = static_cast<std::size_t>(tracks);
    const std::size_t list_blocks = whole_blocks(count * TRACK_ENTRY_BYTES);
    const std::size_t track_length = 2 * BLANK_SIDE_BYTES;
    const std::size_t track_blocks = whole_blocks(track_length);
    std::vector<std::uint8_t> image((1 + list_blocks) * HFE_BLOCK, 0xFF);
    std::memcpy(image.data(), HFE_SIGNATURE, SIGNATURE_BYTES);
    image[8] = 0;
    image[9] = static_cast<std::uint8_t>(tracks);
    image[10] = static_cast<std::uint8_t>(sides);
    image[11] = 0;
    put_little16(image, 12, DOUBLE_DENSITY_KBITS);
    put_little16(image, 14, RPM);
    image[16] = SHUGART_INTERFACE;
    image[17] = 1;
    put_little16(image, 18, 1);
    for (std::size_t track = 0; track < count; ++track) {
        const std::size_t entry = HFE_BLOCK + track * TRACK_ENTRY_BYTES;
        put_little16(image, entry, 1 + list_blocks + track * track_blocks);
        put_little16(image, entry + 2, track_length);
    }
    std::vector<std::uint8_t> gap(BLANK_SIDE_BYTES);
    const std::vector<std::uint8_t> gap_bytes(BLANK_SIDE_BYTES * 8 / MFM_CELLS_PER_BYTE, GAP_BYTE);
    encode_mfm(gap, 0, gap_bytes, {}, 0);
    std::vector<std::uint8_t> blocks(track_blocks * HFE_BLOCK, 0);
    for (int side = 0; side < 2; ++side) {
        for (std::size_t from = 0; from < gap.size(); from += SIDE_HALF) {
            const std::size_t run = std::min(SIDE_HALF, gap.size() - from);
            std::copy_n(gap.begin() + static_cast<long>(from), run,
                        blocks.begin() + static_cast<long>(block_offset(side, from)));
        }
    }
    for (std::size_t track = 0; track < count; ++track) image.insert(image.end(), blocks.begin(), blocks.end());
    return image;
}

}  // namespace

const ImageFormat hfe_image_format{
    "HFE",           ".hfe",  hfe_recognises, hfe_read_geometry, hfe_read_sector, hfe_write_sector, hfe_format_track,
    hfe_blank_image, nullptr,
};

}  // namespace vk::host
