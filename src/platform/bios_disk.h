// PC BIOS diskette services (interrupt 13h) over the drives that hold COCO
// diskette images, and the diskette parameter table at interrupt vector 1Eh.
// Every call reads the table that vector 1Eh points to at that moment, as the
// PC does: while the system's table (512-byte sectors) is in force a COCO
// sector cannot be read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace vk::host {

constexpr int PARAMETER_TABLE_BYTES = 11;
using DisketteParameterTable = std::array<std::uint8_t, PARAMETER_TABLE_BYTES>;

// BIOS diskette statuses the layer gives. The calls return them as the
// status byte, an int: a fault hook or a caller may hold any other number.
enum DiskStatus : int {
    DISK_OK = 0x00,
    DISK_ADDRESS_MARK_NOT_FOUND = 0x02,
    DISK_WRITE_PROTECTED = 0x03,
    DISK_SECTOR_NOT_FOUND = 0x04,
    // The image is of a kind or version of its format that is not read
    // (the status of a medium the drive cannot take).
    DISK_MEDIA_NOT_SUPPORTED = 0x0C,
    // An HDB-DOS image that keeps each 256-byte sector in a 512-byte one (the
    // status of sectors the controller cannot count).
    DISK_HDB_512_SECTORS = 0x0D,
    DISK_BAD_CRC = 0x10,
    DISK_CONTROLLER_FAILURE = 0x20,
    DISK_TIMEOUT = 0x80,
    // The image is held by another program writing it (the status removable
    // media give when the volume is in use).
    DISK_IN_USE = 0xB3,
    // The journal that lets a write be undone cannot be made beside the
    // image (a directory that may not be written, no room): nothing is
    // written.
    DISK_NO_JOURNAL = 0xB4,
    // A write was stopped part way and its journal is still beside the
    // image, which may not be written to put it back: the image is not
    // read half written.
    DISK_UNFINISHED_WRITE = 0xB5,
};

// The system's table (PC values, 512-byte sectors, 9 per track).
const DisketteParameterTable& system_parameter_table();
// Interrupt vector 1Eh (DOS functions 35h and 25h).
const std::uint8_t* dos_get_vector_1e();
void dos_set_vector_1e(const std::uint8_t* table);

// Each returns the BIOS status: 0 on success.
int bios_disk_reset(int drive);
int bios_disk_read(int drive, int head, int track, int sector, std::uint8_t* buffer);
int bios_disk_write(int drive, int head, int track, int sector, const std::uint8_t* buffer);
// address_fields: one (track, head, sector, size code) record per sector,
// as many records as the table's last sector number.
int bios_disk_format(int drive, int head, int track, const std::uint8_t* address_fields);

// The tracks and sides of the diskette in a drive.
struct DiskMedia {
    int tracks = 0;
    int sides = 0;
};
// The tracks and sides the image of drive holds, as service 08h reads a
// drive's parameters. DISK_OK, or the status opening the image gives
// (DISK_TIMEOUT for an empty drive or a missing image,
// DISK_SECTOR_NOT_FOUND for an empty file or a geometry it cannot hold).
int bios_disk_read_media(int drive, DiskMedia& media);
// The media that formatting track 0 of head 0 gives the image of drive, as
// service 18h sets the media type for format: a new image (a missing or an
// empty file) is made with these tracks and sides, and an existing image
// that holds others is made afresh in its own format with them, its
// contents being lost to the format anyway. A media of 0 tracks, the state
// at start, makes new images of 35 tracks on one side and leaves existing
// images as they are. DISK_OK, or DISK_SECTOR_NOT_FOUND for a drive that is
// none or a media other than 0, or 1 to 255 tracks on 1 or 2 sides.
int bios_disk_set_format_media(int drive, DiskMedia media);

// One diskette call as the fault hook and the call counter see it.
enum class DiskOp { Reset, Read, Write, Format };
struct DiskCall {
    DiskOp op;
    int drive, head, track, sector;
};
// A test hook run before every call: returning non-zero fails the call with
// that status before it touches the image. Empty: no faults.
void set_disk_fault_hook(std::function<int(const DiskCall&)> hook);
// Calls made since the last reset of the counter (resets included).
long disk_call_count();
void reset_disk_call_count();

// Puts the vector back on the system table and clears hook, counter and
// the media set for format.
void reset_diskette_services();

}  // namespace vk::host
