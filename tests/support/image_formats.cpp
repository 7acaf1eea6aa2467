#include "support/image_formats.h"

#include <algorithm>
#include <array>
#include <span>

#include "cocodisk/coco_format.h"
#include "platform/disk/dmk_track.h"
#include "platform/disk/mfm_cells.h"

namespace vk::test {

namespace {

constexpr long DMK_HEADER = 16;
constexpr long DMK_TRACK = 0x1900;
constexpr std::size_t TRACK_SECTORS_BYTES = 18 * 256;
// The tracks of the images made here.
constexpr int IMAGE_TRACKS = 35;

// Offset of a sector in a headerless single-sided 18-sector image.
constexpr long sector_at(int track, int sector) { return (track * 18L + sector - 1) * 256; }

Bytes dmk_track_bytes(const Bytes& dmk, int track) {
    const auto at = dmk.begin() + DMK_HEADER + track * DMK_TRACK;
    return Bytes(at, at + DMK_TRACK);
}

constexpr long HFE_BLOCK = 512;
constexpr long HFE_TRACK_BLOCKS = 49;

// The first byte of an HFE track's blocks and their length, both sides.
std::pair<long, long> hfe_track_entry(const Bytes& hfe, int track) {
    const long list = (hfe[18] | hfe[19] << 8) * HFE_BLOCK + 4L * track;
    return {(hfe[list] | hfe[list + 1] << 8) * HFE_BLOCK, hfe[list + 2] | hfe[list + 3] << 8};
}

long hfe_byte_at(long track_at, int side, long i) { return track_at + i / 256 * HFE_BLOCK + side * 256 + i % 256; }

// A COCO track in the interleave our format writes, as the format call
// names its sectors.
host::TrackFormat coco_track_format(int track, std::uint8_t (&fields)[18 * 4]) {
    for (int i = 0; i < 18; ++i) {
        fields[4 * i] = static_cast<std::uint8_t>(track);
        fields[4 * i + 1] = 0;
        fields[4 * i + 2] = FORMAT_SECTOR_ORDER[static_cast<std::size_t>(i)];
        fields[4 * i + 3] = 1;
    }
    return host::TrackFormat{0, track, fields, 18, 1, 5, 0xFF};
}

// The sectors of one track, in order.
using TrackSectors = std::span<const std::uint8_t, TRACK_SECTORS_BYTES>;

// Puts the data of each sector of the track into the data field find finds
// in bytes.
template <typename Find>
void put_sector_data(Bytes& bytes, TrackSectors sectors, Find find) {
    for (int sector = 1; sector <= 18; ++sector) {
        const host::SectorPlace place = find(bytes, sector);
        const Bytes field = host::sector_data_field(sectors.subspan(static_cast<std::size_t>(sector - 1) * 256, 256));
        std::copy(field.begin(), field.end(), bytes.begin() + static_cast<long>(place.mark));
    }
}

// The tracks already made, a few for each track, by the sectors they hold:
// the fuzz target makes an image of every input, and the tracks of one
// input's diskette but its directory track are mostly those of an earlier
// one. A track made anew takes the place of the one kept longest, so that
// once the places are filled, making an image leaves no more memory held
// than it found (libFuzzer runs an input that does a second time).
class TrackMemo {
public:
    template <typename Make>
    const Bytes& track(int track, TrackSectors sectors, Make make) {
        auto& places = kept_[static_cast<std::size_t>(track)];
        for (const Kept& kept : places) {
            if (std::equal(kept.sectors.begin(), kept.sectors.end(), sectors.begin(), sectors.end())) return kept.made;
        }
        Kept& kept = places[next_[static_cast<std::size_t>(track)]++ % PLACES];
        kept.sectors.assign(sectors.begin(), sectors.end());
        kept.made = make();
        return kept.made;
    }

private:
    static constexpr std::size_t PLACES = 4;
    struct Kept {
        Bytes sectors;
        Bytes made;
    };
    std::array<std::array<Kept, PLACES>, IMAGE_TRACKS> kept_;
    std::array<std::size_t, IMAGE_TRACKS> next_{};
};

// The sectors of track of an image made of sectors: those given, and 0xFF
// past their end (held in padded).
TrackSectors track_sectors(const Bytes& sectors, int track, std::array<std::uint8_t, TRACK_SECTORS_BYTES>& padded) {
    const auto at = static_cast<std::size_t>(sector_at(track, 1));
    if (at + TRACK_SECTORS_BYTES <= sectors.size()) return TrackSectors(sectors.data() + at, TRACK_SECTORS_BYTES);
    padded.fill(0xFF);
    if (at < sectors.size()) std::copy(sectors.begin() + static_cast<long>(at), sectors.end(), padded.begin());
    return padded;
}

// The cells of side 0 of an HFE track holding sectors.
Bytes hfe_track_cells(const Bytes& blank, int track, TrackSectors sectors) {
    Bytes cells = hfe_side_cells(blank, track, 0);
    std::uint8_t fields[18 * 4];
    host::TrackLayout layout = host::lay_out_track(cells.size() / 2, coco_track_format(track, fields));
    put_sector_data(layout.bytes, sectors, [&](const Bytes& bytes, int sector) {
        return host::find_sector(bytes, layout.id_marks, track, sector, 1);
    });
    std::vector<std::size_t> marks = layout.id_marks;
    marks.insert(marks.end(), layout.data_marks.begin(), layout.data_marks.end());
    host::encode_mfm(cells, 0, layout.bytes, marks, 0);
    return cells;
}

void hfe_image_of(const Bytes& sectors, Bytes& image) {
    static const Bytes blank = host::hfe_image_format.blank_image(IMAGE_TRACKS, 1);
    static TrackMemo memo;
    image.assign(blank.begin(), blank.end());
    std::array<std::uint8_t, TRACK_SECTORS_BYTES> padded;
    for (int track = 0; track < IMAGE_TRACKS; ++track) {
        const TrackSectors held = track_sectors(sectors, track, padded);
        put_hfe_side_cells(image, track, 0,
                           memo.track(track, held, [&] { return hfe_track_cells(blank, track, held); }));
    }
}

// The bytes of a DMK track holding sectors.
Bytes dmk_track_of(int track, TrackSectors sectors) {
    std::uint8_t fields[18 * 4];
    Bytes bytes = host::build_dmk_track(DMK_TRACK, coco_track_format(track, fields));
    put_sector_data(bytes, sectors,
                    [&](const Bytes& b, int sector) { return host::find_dmk_sector(b, track, sector, 1); });
    return bytes;
}

void dmk_image_of(const Bytes& sectors, Bytes& image) {
    static TrackMemo memo;
    image.assign({0, IMAGE_TRACKS, DMK_TRACK & 0xFF, DMK_TRACK >> 8, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::array<std::uint8_t, TRACK_SECTORS_BYTES> padded;
    for (int track = 0; track < IMAGE_TRACKS; ++track) {
        const TrackSectors held = track_sectors(sectors, track, padded);
        const Bytes& bytes = memo.track(track, held, [&] { return dmk_track_of(track, held); });
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
}

}  // namespace

const ImageKindCase IMAGE_KINDS[4] = {
    {ImageKind::Jvc, "JVC", ".dsk", "coco_jvc_rsdos"},
    {ImageKind::Vdk, "VDK", ".vdk", "coco_vdk_rsdos"},
    {ImageKind::Dmk, "DMK", ".dmk", "coco_dmk_rsdos"},
    {ImageKind::Hfe, "HFE", ".hfe", nullptr},
};

long formatted_image_size(ImageKind kind, int tracks, int sides) {
    const long sides_held = static_cast<long>(tracks) * sides;
    switch (kind) {
    case ImageKind::Jvc: return (sides == 2 ? 2 : 0) + sides_held * static_cast<long>(TRACK_SECTORS_BYTES);
    case ImageKind::Vdk: return 12 + sides_held * static_cast<long>(TRACK_SECTORS_BYTES);
    case ImageKind::Dmk: return DMK_HEADER + sides_held * DMK_TRACK;
    case ImageKind::Hfe: return HFE_BLOCK * (1 + (4L * tracks + HFE_BLOCK - 1) / HFE_BLOCK + tracks * HFE_TRACK_BLOCKS);
    }
    return -1;
}

bool header_says(ImageKind kind, const Bytes& image, int tracks, int sides) {
    if (image.size() < 16) return false;
    switch (kind) {
    case ImageKind::Jvc: return sides == 1 || (image[0] == 18 && image[1] == 2);
    case ImageKind::Vdk: return image[8] == tracks && image[9] == sides;
    case ImageKind::Dmk:
        return image[1] == tracks && image[2] == 0x00 && image[3] == 0x19 && image[4] == (sides == 1 ? 0x10 : 0x00);
    case ImageKind::Hfe:
        return Bytes(image.begin(), image.begin() + 8) == Bytes{'H', 'X', 'C', 'P', 'I', 'C', 'F', 'E'} &&
               image[9] == tracks && image[10] == sides;
    }
    return false;
}

// A VDK image has a 12-byte header; a DMK or an HFE one is made track by
// track with the program's own track layout, then each sector's data put in
// place (sectors past the end of those given hold 0xFF).
void image_as(ImageKind kind, const Bytes& sectors, Bytes& image) {
    switch (kind) {
    case ImageKind::Jvc: image.assign(sectors.begin(), sectors.end()); return;
    case ImageKind::Vdk:
        image.assign({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, IMAGE_TRACKS, 1, 0, 0});
        image.insert(image.end(), sectors.begin(), sectors.end());
        return;
    case ImageKind::Dmk: dmk_image_of(sectors, image); return;
    case ImageKind::Hfe: hfe_image_of(sectors, image); return;
    }
}

Bytes image_as(ImageKind kind, const Bytes& sectors) {
    Bytes image;
    image_as(kind, sectors, image);
    return image;
}

Bytes sectors_of(ImageKind kind, const Bytes& image) {
    if (kind == ImageKind::Jvc) return image;
    if (kind == ImageKind::Vdk) {
        const long header = image.size() < 4 ? 0 : image[2] | image[3] << 8;
        return Bytes(image.begin() + std::min<long>(header, static_cast<long>(image.size())), image.end());
    }
    Bytes sectors(35 * TRACK_SECTORS_BYTES, 0);
    for (int track = 0; track < 35; ++track) {
        host::MfmBytes hfe;
        if (kind == ImageKind::Hfe) hfe = host::decode_mfm(hfe_side_cells(image, track, 0));
        for (int sector = 1; sector <= 18; ++sector) {
            const auto to = sectors.begin() + sector_at(track, sector);
            if (kind == ImageKind::Dmk) {
                const long at = dmk_data_offset(image, track, sector);
                if (at >= 0) std::copy_n(image.begin() + at, 256, to);
                continue;
            }
            const host::SectorPlace place = host::find_sector(hfe.bytes, hfe.id_marks, track, sector, 1);
            if (place.status == 0) std::copy_n(hfe.bytes.begin() + static_cast<long>(place.mark) + 1, 256, to);
        }
    }
    return sectors;
}

long dmk_data_offset(const Bytes& dmk, int track, int sector) {
    if (dmk.size() < static_cast<std::size_t>(DMK_HEADER + (track + 1) * DMK_TRACK)) return -1;
    const Bytes bytes = dmk_track_bytes(dmk, track);
    const host::SectorPlace place = host::find_dmk_sector(bytes, track, sector, 1);
    if (place.status != 0) return -1;
    return DMK_HEADER + track * DMK_TRACK + static_cast<long>(place.mark) + 1;
}

std::vector<int> dmk_sector_order(const Bytes& dmk, int track) {
    const long base = DMK_HEADER + track * DMK_TRACK;
    std::vector<int> order;
    for (int entry = 0; entry < 64; ++entry) {
        const int pointer = dmk[base + 2 * entry] | dmk[base + 2 * entry + 1] << 8;
        if (pointer == 0) break;
        order.push_back(dmk[base + (pointer & 0x3FFF) + 3]);
    }
    return order;
}

Bytes hfe_side_cells(const Bytes& hfe, int track, int side) {
    const auto [at, length] = hfe_track_entry(hfe, track);
    Bytes cells(static_cast<std::size_t>(length / 2));
    // A side's cells lie in runs of 256 bytes, one in each block.
    for (long from = 0; from < length / 2; from += 256) {
        const long run = std::min(256L, length / 2 - from);
        std::copy_n(hfe.begin() + hfe_byte_at(at, side, from), run, cells.begin() + from);
    }
    return cells;
}

void put_hfe_side_cells(Bytes& hfe, int track, int side, const Bytes& cells) {
    const long at = hfe_track_entry(hfe, track).first;
    const long length = static_cast<long>(cells.size());
    for (long from = 0; from < length; from += 256) {
        const long run = std::min(256L, length - from);
        std::copy_n(cells.begin() + from, run, hfe.begin() + hfe_byte_at(at, side, from));
    }
}

std::pair<long, long> hfe_file_span(const Bytes& hfe, int track, int side, long first, long end) {
    const long at = hfe_track_entry(hfe, track).first;
    return {hfe_byte_at(at, side, first), hfe_byte_at(at, side, end - 1) + 1};
}

std::pair<long, long> hfe_data_span(const Bytes& hfe, int track, int sector) {
    const host::MfmBytes read = host::decode_mfm(hfe_side_cells(hfe, track, 0));
    const host::SectorPlace place = host::find_sector(read.bytes, read.id_marks, track, sector, 1);
    if (place.status != 0) return {-1, -1};
    const long first = static_cast<long>(read.cells_at[place.mark]);
    const long clock_after = first + 16 * (1 + 256 + 2);
    return hfe_file_span(hfe, track, 0, first / 8, clock_after / 8 + 1);
}

std::vector<int> hfe_sector_order(const Bytes& hfe, int track, int side) {
    const host::MfmBytes read = host::decode_mfm(hfe_side_cells(hfe, track, side));
    std::vector<int> order;
    for (std::size_t mark : read.id_marks) order.push_back(read.bytes[mark + 3]);
    return order;
}

}  // namespace vk::test
