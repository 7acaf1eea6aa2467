// The BIOS diskette services over the images of the drive table. Each call
// works on the image the running operation holds open (disk_operation.h),
// opened and recognised at the operation's first call; a write has reached
// the file when the call returns. The table that vector 1Eh points to at the
// moment of the call decides the sector size and the last sector number, and
// for a format also the fill byte, as on the PC.
#include "platform/disk/bios_disk.h"

#include <array>

#include "platform/base/screen_keep_up.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/disk_operation.h"
#include "platform/disk/drives.h"
#include "platform/disk/image_file.h"
#include "platform/disk/parameter_table_offsets.h"

namespace vk::host {

namespace {

// The PC BIOS table for 512-byte sectors, 9 to a track.
constexpr DisketteParameterTable SYSTEM_TABLE = {0xDF, 0x02, 0x25, 0x02, 0x09, 0x2A, 0xFF, 0x50, 0xF6, 0x0F, 0x02};

const std::uint8_t* vector_1e = SYSTEM_TABLE.data();

// What a new image holds when no media was set for its drive.
constexpr DiskMedia NEW_IMAGE_MEDIA{35, 1};
// The media set for format on each drive; 0 tracks: none.
std::array<DiskMedia, DRIVE_COUNT> format_media{};

// Whether formatting track 0 of head 0 must first make an image that was
// opened (or failed to open with status) afresh, and with what media. An
// HDB-DOS drive the file holds only in part is made whole.
bool needs_making(const ImageFile& image, int status, int drive, DiskMedia& media) {
    const DiskMedia set =
        drive >= 0 && drive < DRIVE_COUNT ? format_media[static_cast<std::size_t>(drive)] : DiskMedia{};
    if (status != DISK_OK) {
        media = set.tracks != 0 ? set : NEW_IMAGE_MEDIA;
        return image.is_new();
    }
    if (image.is_partial_drive()) {
        media = NEW_IMAGE_MEDIA;
        return true;
    }
    media = set;
    // An image whose sides only its content tells is made afresh with a
    // header that tells them, before the format blanks the content.
    if (image.geometry().sides_from_content) {
        if (set.tracks == 0) media = DiskMedia{image.geometry().tracks, image.geometry().sides};
        return true;
    }
    return set.tracks != 0 && (image.geometry().tracks != set.tracks || image.geometry().sides != set.sides);
}

// Counts the call and asks the fault layer; non-zero fails the call.
int begin_call(DiskOp op, int drive, int head, int track, int sector) {
    screen_keep_up();
    return disk_call_fault(DiskCall{op, drive, head, track, sector});
}

// The image of drive for a sector call, which the table in force must
// allow: its last sector number. The sector size is the table's.
int image_for_sector(int drive, bool writing, int sector, ImageFile*& image) {
    if (int status = operation_image(drive, writing, image)) return status;
    if (writing && !image->writable()) return DISK_WRITE_PROTECTED;
    return sector > vector_1e[PARAMETER_LAST_SECTOR] ? DISK_SECTOR_NOT_FOUND : DISK_OK;
}

}  // namespace

const DisketteParameterTable& system_parameter_table() { return SYSTEM_TABLE; }

const std::uint8_t* dos_get_vector_1e() { return vector_1e; }

void dos_set_vector_1e(const std::uint8_t* table) { vector_1e = table; }

int bios_disk_reset(int drive) { return begin_call(DiskOp::Reset, drive, 0, 0, 0); }

int bios_disk_read(int drive, int head, int track, int sector, std::uint8_t* buffer) {
    if (int status = begin_call(DiskOp::Read, drive, head, track, sector)) return status;
    ImageFile* image = nullptr;
    if (int status = image_for_sector(drive, false, sector, image)) return status;
    return image->format().read_sector(*image, head, track, sector, vector_1e[PARAMETER_SIZE_CODE], buffer);
}

int bios_disk_write(int drive, int head, int track, int sector, const std::uint8_t* buffer) {
    if (int status = begin_call(DiskOp::Write, drive, head, track, sector)) return status;
    ImageFile* image = nullptr;
    if (int status = image_for_sector(drive, true, sector, image)) return status;
    return image->format().write_sector(*image, head, track, sector, vector_1e[PARAMETER_SIZE_CODE], buffer);
}

int bios_disk_read_media(int drive, DiskMedia& media) {
    ImageFile* image = nullptr;
    if (int status = operation_image(drive, false, image)) return status;
    media = DiskMedia{image->geometry().tracks, image->geometry().sides};
    return DISK_OK;
}

int bios_disk_set_format_media(int drive, DiskMedia media) {
    const bool none = media.tracks == 0 && media.sides == 0;
    const bool held = media.tracks >= 1 && media.tracks <= 255 && media.sides >= 1 && media.sides <= 2;
    if (drive < 0 || drive >= DRIVE_COUNT || !(none || held)) return DISK_SECTOR_NOT_FOUND;
    format_media[static_cast<std::size_t>(drive)] = media;
    return DISK_OK;
}

// Formatting track 0 of head 0 first makes a new image (a missing or an
// empty file) the blank image of the format its name asks for, and an
// existing image whose tracks or sides differ from the media set for
// format (or whose sides only its content tells) the blank image of its
// own format; any other image keeps its format and geometry. A format call
// that fails part way leaves to the operation's journal to put the image
// back.
int bios_disk_format(int drive, int head, int track, const std::uint8_t* address_fields) {
    if (int status = begin_call(DiskOp::Format, drive, head, track, 0)) return status;
    ImageFile* image = nullptr;
    int status = operation_image(drive, true, image);
    DiskMedia media;
    if (track == 0 && head == 0 && needs_making(*image, status, drive, media)) {
        if (int made = image->create_blank(media.tracks, media.sides)) return made;
        image_remade(drive);
    } else if (status != DISK_OK) {
        return status;
    } else if (!image->writable()) {
        return DISK_WRITE_PROTECTED;
    }
    const TrackFormat request{head,
                              track,
                              address_fields,
                              vector_1e[PARAMETER_LAST_SECTOR],
                              vector_1e[PARAMETER_SIZE_CODE],
                              vector_1e[PARAMETER_FORMAT_GAP],
                              vector_1e[PARAMETER_FILL_BYTE]};
    return image->format().format_track(*image, request);
}

void reset_diskette_services() {
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) end_image_write(drive);
    end_disk_operation();
    vector_1e = SYSTEM_TABLE.data();
    format_media = {};
    reset_disk_faults();
}

}  // namespace vk::host
