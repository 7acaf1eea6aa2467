// HDB-DOS drive images: a hard-disk image (".VHD", ".DSK" of the CoCo SDC,
// DriveWire and the emulators) holding up to 256 Disk BASIC drives of 630
// headerless 256-byte sectors, one after another after an optional offset.
// Drive N starts at byte 161,280 * N + 256 * OFFSET. A drive is named
// "IMAGE:N" or "IMAGE:N+OFFSET" (OFFSET in 256-byte sectors, decimal or
// hexadecimal after 0x), as ToolShed names it.
//
// An image whose size is a whole number of drives, two or more, is an
// HDB-DOS image: its plain path means drive 0, so that nothing past drive 0
// is ever touched without a drive being named. Every operation works on one
// drive alone: these are the bytes it reads, writes and locks.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace vk::host {

constexpr long long HDB_DRIVE_SECTORS = 630;
constexpr long long HDB_DRIVE_BYTES = HDB_DRIVE_SECTORS * 256;  // 161,280
constexpr int HDB_DRIVE_COUNT = 256;

// An image path and the HDB-DOS drive it names.
struct ImageName {
    std::string path;
    int hdb_drive = -1;            // -1: no drive named (the plain path)
    long long offset_sectors = 0;  // where drive 0 starts, in 256-byte sectors
    bool operator==(const ImageName&) const = default;
};

// Splits text into the image path and the drive a trailing ":N" or
// ":N+OFFSET" names; any other text is a plain path, and so is text that
// names an existing file as a whole (a file called "x:3" is that file).
// Returns "" and fills name, or a message for a drive number above 255 or
// an offset too large.
std::string parse_image_name(const std::string& text, ImageName& name);

// Whether an image of this size is an HDB-DOS image: two or more whole drives.
bool is_hdb_image_size(std::uintmax_t file_size);

// The bytes of its image file one operation works on.
struct ImageWindow {
    int hdb_drive = -1;     // the drive; -1: the whole file (a plain image)
    long long base = 0;     // its first byte in the file
    long long length = -1;  // HDB_DRIVE_BYTES for a drive; -1: the whole file
    bool is_drive() const { return hdb_drive >= 0; }
    // Where the drives start, in sectors, as the drive was named.
    long long offset_sectors() const { return is_drive() ? (base - hdb_drive * HDB_DRIVE_BYTES) / 256 : 0; }
    // Where it ends in the file: the end of the drive, or no end.
    long long end() const { return is_drive() ? base + length : std::numeric_limits<long long>::max(); }
};

// The window of name in an image file of file_size bytes: the drive it
// names, drive 0 of an HDB-DOS image's plain path, else the whole file. An
// image that another format than headerless JVC recognises (another_format:
// a VDK, DMK or HFE image that happens to have such a size) is no HDB-DOS
// image.
ImageWindow image_window(const ImageName& name, std::uintmax_t file_size, bool another_format = false);
// The window of name in its file as the file is now (a missing file, or
// anything but a regular file, has no bytes).
ImageWindow image_window_now(const ImageName& name);

// How many whole drives an image of file_size bytes holds from drive 0 at
// offset_sectors (at most 256).
int hdb_drives_held(std::uintmax_t file_size, long long offset_sectors);

// Whether an HDB-DOS image of file_size bytes is the variant that keeps
// each 256-byte sector in a 512-byte one (in one half of it, or in its even
// or odd bytes, beside zeros), judged by drive 0's directory track in that
// layout: wide_track, the HDB_WIDE_TRACK_BYTES from HDB_WIDE_TRACK_OFFSET.
// It is when the file holds a whole number of such drives and every sector
// of that track has its zeros, with a granule table in sector 2. (In a
// 256-byte image those bytes are drive 0's last track and drive 1's first,
// which never hold that.)
constexpr long long HDB_WIDE_TRACK_OFFSET = 17 * 18 * 512LL;
constexpr std::size_t HDB_WIDE_TRACK_BYTES = 18 * 512;
bool is_hdb_image_of_512_byte_sectors(std::uintmax_t file_size,
                                      std::span<const std::uint8_t, HDB_WIDE_TRACK_BYTES> wide_track);

}  // namespace vk::host
