// The same 35-track COCO diskette in each image format: made from the
// sectors of a headerless JVC image (every track in the interleave our
// format writes) and read back to them, so that tests written for JVC bytes
// check VDK, DMK and HFE images too; and where a sector's data lies in a
// DMK or an HFE.
//
// Free of the test framework, so that the fuzz targets use it too.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vk::test {

using Bytes = std::vector<std::uint8_t>;

enum class ImageKind { Jvc, Vdk, Dmk, Hfe };

struct ImageKindCase {
    ImageKind kind;
    const char* name;       // "JVC"
    const char* extension;  // ".dsk"
    const char* imgtool;    // imgtool's module, "coco_jvc_rsdos" (nullptr: imgtool has none)
};
extern const ImageKindCase IMAGE_KINDS[4];

Bytes image_as(ImageKind kind, const Bytes& sectors);
// The same into image, whose memory is used again (the fuzz target makes
// an image of every input).
void image_as(ImageKind kind, const Bytes& sectors, Bytes& image);

// The size of a formatted image of that kind of tracks tracks on sides
// sides (JVC: a two-byte header for two sides; VDK: a 12-byte header; DMK:
// tracks of 0x1900 bytes; HFE: tracks of 49 blocks), and whether its header says those tracks and
// sides.
long formatted_image_size(ImageKind kind, int tracks, int sides);
bool header_says(ImageKind kind, const Bytes& image, int tracks, int sides);
// A sector the image does not hold reads as 256 zero bytes.
Bytes sectors_of(ImageKind kind, const Bytes& image);

// Offset in a DMK image of the first data byte of (track, sector) of head
// 0, the byte after its data address mark; -1 when the track has no such
// sector.
long dmk_data_offset(const Bytes& dmk, int track, int sector);
// The sector numbers of a DMK track in the order of its ID address marks.
std::vector<int> dmk_sector_order(const Bytes& dmk, int track);

// The cells of one side of an HFE track, gathered from its blocks, and put
// back into them.
Bytes hfe_side_cells(const Bytes& hfe, int track, int side);
void put_hfe_side_cells(Bytes& hfe, int track, int side, const Bytes& cells);
// Where in an HFE image the bytes of the cells first to end of a track
// side lie: the first file offset and one past the last.
std::pair<long, long> hfe_file_span(const Bytes& hfe, int track, int side, long first, long end);
// The bytes of the cells of the data field of (track, sector) of head 0,
// its mark to its CRC and the clock after it, as an HFE image holds them;
// {-1, -1} when the track has no such sector.
std::pair<long, long> hfe_data_span(const Bytes& hfe, int track, int sector);
// The sector numbers of an HFE track side in the order of its ID fields.
std::vector<int> hfe_sector_order(const Bytes& hfe, int track, int side);

}  // namespace vk::test
