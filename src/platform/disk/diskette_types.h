// What the BIOS diskette services answer and are asked for: the status of a
// call and the tracks and sides of a diskette.
#pragma once

namespace vk::host {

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

// The tracks and sides of the diskette in a drive.
struct DiskMedia {
    int tracks = 0;
    int sides = 0;
};

}  // namespace vk::host
