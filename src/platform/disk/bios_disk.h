// PC BIOS diskette services (interrupt 13h) over the drives that hold COCO
// diskette images, and the diskette parameter table at interrupt vector 1Eh.
// Every call reads the table that vector 1Eh points to at that moment, as the
// PC does: while the system's table (512-byte sectors) is in force a COCO
// sector cannot be read.
#pragma once

#include <cstdint>

#include "platform/disk/diskette_types.h"
#include "platform/disk/parameter_table_offsets.h"

namespace vk::host {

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

// Puts the vector back on the system table, clears the media set for format
// and resets the fault layer (disk_faults.h).
void reset_diskette_services();

}  // namespace vk::host
