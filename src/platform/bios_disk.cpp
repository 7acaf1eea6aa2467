// The BIOS diskette services over the images of the drive table. Each call
// opens the image, does its work and closes it again, so a write has reached
// the file when the call returns. The table that vector 1Eh points to at the
// moment of the call decides the sector size and the last sector number, and
// for a format also the fill byte, as on the PC.
#include "platform/bios_disk.h"

#include <vector>

#include "platform/image_file.h"

namespace vk::host {

namespace {

// Offsets in the diskette parameter table.
constexpr int TABLE_SIZE_CODE = 3;
constexpr int TABLE_LAST_SECTOR = 4;
constexpr int TABLE_FILL_BYTE = 8;

// The PC BIOS table for 512-byte sectors, 9 to a track.
constexpr DisketteParameterTable SYSTEM_TABLE = {0xDF, 0x02, 0x25, 0x02, 0x09, 0x2A,
                                                 0xFF, 0x50, 0xF6, 0x0F, 0x02};

const std::uint8_t* vector_1e = SYSTEM_TABLE.data();
std::function<int(const DiskCall&)> fault_hook;
long call_count = 0;

// Counts the call and asks the fault hook; non-zero fails the call.
int begin_call(DiskOp op, int drive, int head, int track, int sector) {
    ++call_count;
    if (!fault_hook) return DISK_OK;
    return fault_hook(DiskCall{op, drive, head, track, sector}) & 0xFF;
}

// Opens the image of drive and finds the sector's offset, which the table
// in force must allow: its sector size and last sector number.
int open_sector(ImageFile& image, int drive, bool writing, int head, int track, int sector,
                long long& offset) {
    if (int status = image.open(drive, writing)) return status;
    const ImageGeometry& geometry = image.geometry();
    offset = sector_offset(geometry, head, track, sector);
    if (offset < 0 || vector_1e[TABLE_SIZE_CODE] != geometry.sector_size_code ||
        sector > vector_1e[TABLE_LAST_SECTOR]) {
        return DISK_SECTOR_NOT_FOUND;
    }
    return DISK_OK;
}

std::size_t image_sector_bytes(const ImageFile& image) {
    return static_cast<std::size_t>(sector_bytes(image.geometry().sector_size_code));
}

}  // namespace

const DisketteParameterTable& system_parameter_table() { return SYSTEM_TABLE; }

const std::uint8_t* dos_get_vector_1e() { return vector_1e; }

void dos_set_vector_1e(const std::uint8_t* table) { vector_1e = table; }

int bios_disk_reset(int drive) {
    return begin_call(DiskOp::Reset, drive, 0, 0, 0);
}

int bios_disk_read(int drive, int head, int track, int sector, std::uint8_t* buffer) {
    if (int status = begin_call(DiskOp::Read, drive, head, track, sector)) return status;
    ImageFile image;
    long long offset = 0;
    if (int status = open_sector(image, drive, false, head, track, sector, offset)) return status;
    return image.read(offset, buffer, image_sector_bytes(image));
}

int bios_disk_write(int drive, int head, int track, int sector, const std::uint8_t* buffer) {
    if (int status = begin_call(DiskOp::Write, drive, head, track, sector)) return status;
    ImageFile image;
    long long offset = 0;
    if (int status = open_sector(image, drive, true, head, track, sector, offset)) return status;
    return image.write(offset, buffer, image_sector_bytes(image));
}

// Every address field must name a sector of this track and side that the
// image holds, at the image's sector size: an image keeps no sector IDs of
// its own, so a field naming another track or size could not be read back.
int bios_disk_format(int drive, int head, int track, const std::uint8_t* address_fields) {
    if (int status = begin_call(DiskOp::Format, drive, head, track, 0)) return status;
    ImageFile image;
    int status = image.open(drive, true);
    const bool create = status == DISK_TIMEOUT && image.missing() && track == 0;
    if (status != DISK_OK && !create) return status;

    const ImageGeometry geometry = create ? image.format().blank : image.geometry();
    const int count = vector_1e[TABLE_LAST_SECTOR];
    if (vector_1e[TABLE_SIZE_CODE] != geometry.sector_size_code) return DISK_SECTOR_NOT_FOUND;
    std::vector<long long> offsets;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* field = address_fields + 4 * i;
        const long long offset = sector_offset(geometry, head, track, field[2]);
        if (field[0] != track || field[1] != head || field[3] != geometry.sector_size_code ||
            offset < 0) {
            return DISK_SECTOR_NOT_FOUND;
        }
        offsets.push_back(offset);
    }

    if (create) {
        if (int made = image.create_blank()) return made;
    }
    const std::vector<std::uint8_t> filled(image_sector_bytes(image), vector_1e[TABLE_FILL_BYTE]);
    for (long long offset : offsets) {
        if (int written = image.write(offset, filled.data(), filled.size())) return written;
    }
    return DISK_OK;
}

void set_disk_fault_hook(std::function<int(const DiskCall&)> hook) { fault_hook = std::move(hook); }

long disk_call_count() { return call_count; }

void reset_disk_call_count() { call_count = 0; }

void reset_diskette_services() {
    vector_1e = SYSTEM_TABLE.data();
    fault_hook = nullptr;
    call_count = 0;
}

}  // namespace vk::host
