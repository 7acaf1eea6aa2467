#include "cocofs/coco_sectors.h"

#include "cocodisk/sector_io.h"
#include "cocofs/coco_disk.h"
#include "errors/ending_signal.h"
#include "errors/error_state.h"

namespace vk {

namespace {

void raise_on_failure(int status, Phrase phrase) {
    if (status != 0) raise_error(ERROR_BIOS, phrase, status);
}

// A request to end the program ends the operation before its next transfer.
void before_transfer() { abort_on_ending_signal(); }

}  // namespace

void read_coco_sector(int track, int sector, SectorBuffer& buffer, Phrase phrase, const CocoDisk& disk) {
    raise_on_failure(coco_read_sector(disk.drive, 0, track, sector, buffer.data(), *disk.parameters), phrase);
}

void read_directory_track(int sector, SectorBuffer& buffer, Phrase phrase, const CocoDisk& disk) {
    read_coco_sector(DIRECTORY_TRACK, sector, buffer, phrase, disk);
}

void write_directory_track(int sector, const SectorBuffer& buffer, Phrase phrase, const CocoDisk& disk) {
    before_transfer();
    raise_on_failure(coco_write_sector(disk.drive, 0, DIRECTORY_TRACK, sector, buffer.data(), *disk.parameters),
                     phrase);
}

void read_granule(int granule, std::uint8_t* data, Phrase phrase, const CocoDisk& disk) {
    before_transfer();
    const int track = granule_track(granule);
    const int first = granule_first_sector(granule);
    for (int i = 0; i < GRANULE_SECTORS; ++i) {
        raise_on_failure(
            coco_read_sector(disk.drive, 0, track, first + i, data + i * COCO_SECTOR_SIZE, *disk.parameters), phrase);
    }
}

void write_granule(int granule, const std::uint8_t* data, Phrase phrase, const CocoDisk& disk) {
    before_transfer();
    const int track = granule_track(granule);
    const int first = granule_first_sector(granule);
    for (int i = 0; i < GRANULE_SECTORS; ++i) {
        raise_on_failure(
            coco_write_sector(disk.drive, 0, track, first + i, data + i * COCO_SECTOR_SIZE, *disk.parameters), phrase);
    }
}

}  // namespace vk
