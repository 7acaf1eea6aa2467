#include "cocodisk/coco_format.h"

#include "cocodisk/diskette_parameters.h"
#include "platform/bios_disk.h"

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

}  // namespace

std::array<std::uint8_t, COCO_SECTORS_PER_TRACK * ADDRESS_FIELD_BYTES> sector_address_fields =
    initial_address_fields();

int format_coco_tracks(int drive, FormatProgress progress) {
    CocoParametersInstalled coco_table;
    for (int track = 0; track < COCO_TRACKS; ++track) {
        if (progress) progress(drive, track);
        for (int i = 0; i < COCO_SECTORS_PER_TRACK; ++i) {
            sector_address_fields[ADDRESS_FIELD_BYTES * i] = static_cast<std::uint8_t>(track);
        }
        const int status = host::bios_disk_format(drive, 0, track, sector_address_fields.data()) & 0xFF;
        if (status != 0) return status;
    }
    return 0;
}

}  // namespace vk
