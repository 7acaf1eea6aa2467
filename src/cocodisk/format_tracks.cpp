#include "cocodisk/coco_format.h"

#include <algorithm>

#include "cocodisk/diskette_parameters.h"
#include "cocodisk/sector_io.h"
#include "platform/disk/bios_disk.h"

namespace vk {

namespace {

constexpr std::uint8_t SIZE_CODE_256 = 1;

constexpr auto initial_address_fields() {
    std::array<std::uint8_t, COCO_SECTORS_PER_TRACK * ADDRESS_FIELD_BYTES> fields{};
    for (int i = 0; i < COCO_SECTORS_PER_TRACK; ++i) {
        fields[ADDRESS_FIELD_BYTES * i + 1] = 0;
        fields[ADDRESS_FIELD_BYTES * i + 2] = FORMAT_SECTOR_ORDER[i];
        fields[ADDRESS_FIELD_BYTES * i + 3] = SIZE_CODE_256;
    }
    return fields;
}

// Keeps a media set for format on a drive for its lifetime, so that a
// later format without one leaves the image's geometry alone again.
class FormatMediaSet {
public:
    FormatMediaSet(int drive, const host::DiskMedia* media) : drive_(media ? drive : -1) {
        status_ = media ? host::bios_disk_set_format_media(drive, *media) : 0;
    }
    ~FormatMediaSet() {
        if (drive_ >= 0) host::bios_disk_set_format_media(drive_, {});
    }
    FormatMediaSet(const FormatMediaSet&) = delete;
    FormatMediaSet& operator=(const FormatMediaSet&) = delete;
    int status() const { return status_; }

private:
    int drive_;  // -1: nothing set
    int status_;
};

// Disk BASIC's own format leaves the granule table bytes after its last
// granule 0x00. Written on a diskette of more tracks than 35 (or with a
// longer table asked for), so that the table has granules granules for
// this program and for every tool that takes a longer table from its free
// marks.
int close_granule_table(int drive, int granules) {
    std::array<std::uint8_t, COCO_SECTOR_SIZE> table{};
    std::fill_n(table.begin(), granules, std::uint8_t{0xFF});
    return coco_write_sector(drive, 0, DIRECTORY_TRACK, GRANULE_TABLE_SECTOR, table.data());
}

int tracks_of(int drive, const host::DiskMedia* media) {
    if (media) return media->tracks;
    host::DiskMedia held;
    return host::bios_disk_read_media(drive, held) == host::DISK_OK ? held.tracks : COCO_TRACKS;
}

}  // namespace

std::array<std::uint8_t, COCO_SECTORS_PER_TRACK* ADDRESS_FIELD_BYTES> sector_address_fields = initial_address_fields();

namespace {

// Tracks 0 to made.tracks - 1 on made.sides sides, under the COCO table.
int format_track_range(int drive, FormatProgress progress, const host::DiskMedia& made) {
    CocoParametersInstalled coco_table;
    for (int track = 0; track < made.tracks; ++track) {
        if (progress) progress(drive, track);
        for (int head = 0; head < made.sides; ++head) {
            for (int i = 0; i < COCO_SECTORS_PER_TRACK; ++i) {
                sector_address_fields[ADDRESS_FIELD_BYTES * i] = static_cast<std::uint8_t>(track);
                sector_address_fields[ADDRESS_FIELD_BYTES * i + 1] = static_cast<std::uint8_t>(head);
            }
            const int status = host::bios_disk_format(drive, head, track, sector_address_fields.data()) & 0xFF;
            if (status != 0) return status;
        }
    }
    return 0;
}

}  // namespace

int format_coco_tracks(int drive, FormatProgress progress, const host::DiskMedia* media, int granules) {
    const host::DiskMedia made = media ? *media : COCO_MEDIA;
    FormatMediaSet media_set(drive, media);
    if (media_set.status() != 0) return media_set.status();
    if (const int status = format_track_range(drive, progress, made); status != 0) return status;
    if (granules != GRANULE_COUNT || tracks_of(drive, media) > COCO_TRACKS) return close_granule_table(drive, granules);
    return 0;
}

}  // namespace vk
