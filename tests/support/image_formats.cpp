#include "support/image_formats.h"

#include <algorithm>
#include <span>

#include "cocodisk/coco_format.h"
#include "platform/disk/dmk_track.h"

namespace vk::test {

namespace {

constexpr long DMK_HEADER = 16;
constexpr long DMK_TRACK = 0x1900;
constexpr long TRACK_SECTORS_BYTES = 18L * 256;

// Offset of a sector in a headerless single-sided 18-sector image.
constexpr long sector_at(int track, int sector) { return (track * 18L + sector - 1) * 256; }

Bytes dmk_track_bytes(const Bytes& dmk, int track) {
    const auto at = dmk.begin() + DMK_HEADER + track * DMK_TRACK;
    return Bytes(at, at + DMK_TRACK);
}

}  // namespace

const ImageKindCase IMAGE_KINDS[3] = {
    {ImageKind::Jvc, "JVC", ".dsk", "coco_jvc_rsdos"},
    {ImageKind::Vdk, "VDK", ".vdk", "coco_vdk_rsdos"},
    {ImageKind::Dmk, "DMK", ".dmk", "coco_dmk_rsdos"},
};

long formatted_image_size(ImageKind kind, int tracks, int sides) {
    const long sides_held = static_cast<long>(tracks) * sides;
    switch (kind) {
        case ImageKind::Jvc: return (sides == 2 ? 2 : 0) + sides_held * TRACK_SECTORS_BYTES;
        case ImageKind::Vdk: return 12 + sides_held * TRACK_SECTORS_BYTES;
        case ImageKind::Dmk: return DMK_HEADER + sides_held * DMK_TRACK;
    }
    return -1;
}

bool header_says(ImageKind kind, const Bytes& image, int tracks, int sides) {
    if (image.size() < 16) return false;
    switch (kind) {
        case ImageKind::Jvc: return sides == 1 || (image[0] == 18 && image[1] == 2);
        case ImageKind::Vdk: return image[8] == tracks && image[9] == sides;
        case ImageKind::Dmk:
            return image[1] == tracks && image[2] == 0x00 && image[3] == 0x19 &&
                   image[4] == (sides == 1 ? 0x10 : 0x00);
    }
    return false;
}

// A VDK image has a 12-byte header; a DMK one is made track by track with
// the program's own track layout, then each sector's data put in place
// (sectors past the end of those given hold 0xFF).
Bytes image_as(ImageKind kind, const Bytes& sectors) {
    if (kind == ImageKind::Jvc) return sectors;
    if (kind == ImageKind::Vdk) {
        Bytes image = {'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 0};
        image.insert(image.end(), sectors.begin(), sectors.end());
        return image;
    }
    Bytes whole = sectors;
    whole.resize(35 * TRACK_SECTORS_BYTES, 0xFF);
    Bytes image = {0, 35, DMK_TRACK & 0xFF, DMK_TRACK >> 8, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int track = 0; track < 35; ++track) {
        std::uint8_t fields[18 * 4];
        for (int i = 0; i < 18; ++i) {
            fields[4 * i] = static_cast<std::uint8_t>(track);
            fields[4 * i + 1] = 0;
            fields[4 * i + 2] = FORMAT_SECTOR_ORDER[static_cast<std::size_t>(i)];
            fields[4 * i + 3] = 1;
        }
        Bytes bytes = host::build_dmk_track(DMK_TRACK, host::TrackFormat{0, track, fields, 18, 1, 5, 0xFF});
        for (int sector = 1; sector <= 18; ++sector) {
            const host::DmkSectorPlace place = host::find_dmk_sector(bytes, track, sector, 1);
            const auto data = whole.begin() + sector_at(track, sector);
            const Bytes field = host::dmk_data_field(std::span(&*data, 256));
            std::copy(field.begin(), field.end(), bytes.begin() + static_cast<long>(place.mark));
        }
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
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
        for (int sector = 1; sector <= 18; ++sector) {
            const long at = dmk_data_offset(image, track, sector);
            if (at < 0) continue;
            std::copy_n(image.begin() + at, 256, sectors.begin() + sector_at(track, sector));
        }
    }
    return sectors;
}

long dmk_data_offset(const Bytes& dmk, int track, int sector) {
    if (dmk.size() < static_cast<std::size_t>(DMK_HEADER + (track + 1) * DMK_TRACK)) return -1;
    const Bytes bytes = dmk_track_bytes(dmk, track);
    const host::DmkSectorPlace place = host::find_dmk_sector(bytes, track, sector, 1);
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

}  // namespace vk::test
