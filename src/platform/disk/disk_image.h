// The diskette image formats behind the BIOS diskette services: JVC, VDK,
// DMK and HFE. Each format recognises its images by their content, works out
// where their sectors lie, and reads, writes and formats them in place in
// the image file; the services only choose the format and hand on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vk::host {

class ImageFile;

// What an image holds and where.
struct ImageGeometry {
    int header_bytes = 0;  // bytes before the first track
    int sectors_per_track = 18;
    int sides = 1;                 // with two, head 0 and head 1 of each track in turn
    int sector_size_code = 1;      // 0 = 128, 1 = 256, 2 = 512, 3 = 1024 bytes
    int first_sector = 1;          // number of the first sector of every track
    int tracks = 0;                // whole tracks the file holds
    int track_bytes = 0;           // bytes of one track side, for formats that keep whole tracks
    bool write_protected = false;  // the header says so
    // The sides were read from what the image holds, not from its size or
    // header: formatting it would blank what tells them.
    bool sides_from_content = false;
};

constexpr int sector_bytes(int size_code) { return 128 << size_code; }

// One format call: the address fields (track, head, sector, size code) of
// the sectors in their physical order, and what the parameter table in
// force gives for sector size, gap and fill.
struct TrackFormat {
    int head = 0;
    int track = 0;
    const std::uint8_t* address_fields = nullptr;
    int count = 0;  // address fields, as many as the table's last sector number
    int size_code = 1;
    int gap = 0;
    std::uint8_t fill = 0;
};

struct ImageFormat {
    const char* name;
    // A new image whose name ends so is made in this format ("" for none).
    const char* extension;
    // Whether the image's size and first bytes (at most 256 of them) are
    // this format's.
    bool (*recognises)(std::uintmax_t file_size, std::span<const std::uint8_t> start);
    // Works out the geometry. Returns DISK_OK, or the status a diskette of
    // that kind gives (DISK_SECTOR_NOT_FOUND for a layout it cannot hold).
    int (*read_geometry)(std::uintmax_t file_size, std::span<const std::uint8_t> start, ImageGeometry& geometry);
    // One sector of size_code bytes (the table's), into or from buffer.
    int (*read_sector)(const ImageFile& image, int head, int track, int sector, int size_code, std::uint8_t* buffer);
    int (*write_sector)(const ImageFile& image, int head, int track, int sector, int size_code,
                        const std::uint8_t* buffer);
    int (*format_track)(const ImageFile& image, const TrackFormat& request);
    // The bytes of an image of tracks tracks on sides sides (1 or 2) before
    // its first track is formatted, as it is made when track 0 of a new
    // image is formatted or an image is made afresh with other tracks or
    // sides.
    std::vector<std::uint8_t> (*blank_image)(int tracks, int sides);
    // Settles, from the image's content, what its size and first bytes
    // leave open (nullptr for a format whose header tells all). Returns
    // DISK_OK or the status reading the content gave.
    int (*settle_geometry)(const ImageFile& image, ImageGeometry& geometry);
    // The tracks lie one after another from the geometry's header_bytes on,
    // and a format call writes its track side whole: a blank image of the
    // format is then made by writing its header alone, each track being
    // written once, by its format call. Otherwise the whole blank image is
    // written first.
    bool formats_whole_tracks = false;
};

extern const ImageFormat jvc_image_format;
extern const ImageFormat vdk_image_format;
extern const ImageFormat dmk_image_format;
extern const ImageFormat hfe_image_format;

// The geometry of an HDB-DOS drive of which the file holds bytes_held bytes
// (at most a whole drive): a headerless JVC disk, 35 tracks on one side
// when whole.
constexpr int HDB_DRIVE_TRACKS = 35;
ImageGeometry hdb_drive_geometry(long long bytes_held);

// The format of an image with this size and these first bytes: the first
// of the table that recognises it; JVC, which takes any size, last.
const ImageFormat& image_format_of(std::uintmax_t file_size, std::span<const std::uint8_t> start);
// The format of a new image at path, by its extension: ".dmk" DMK, ".vdk"
// VDK, ".hfe" HFE, anything else JVC.
const ImageFormat& image_format_for_new(const std::string& path);

// Byte offset of a sector in an image whose sectors lie one after another
// (track, side, sector), or -1 when it does not hold that head, track or
// sector.
long long sector_offset(const ImageGeometry& geometry, int head, int track, int sector);

// The sector services of the formats that keep sectors one after another
// (JVC and VDK): a sector of another size than the image's is not found,
// and a format call may only name sectors of this track and side at the
// image's size, since such an image keeps no address fields of its own.
int read_sector_in_place(const ImageFile& image, int head, int track, int sector, int size_code, std::uint8_t* buffer);
int write_sector_in_place(const ImageFile& image, int head, int track, int sector, int size_code,
                          const std::uint8_t* buffer);
int format_track_in_place(const ImageFile& image, const TrackFormat& request);

}  // namespace vk::host
