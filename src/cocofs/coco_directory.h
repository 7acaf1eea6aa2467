// The COCO directory: sectors 3-18 of the directory track, 8 entries of 32
// bytes each. Disk BASIC looks for a file in sectors 3 to 11 only, so new
// entries go there alone (72 of them); sector 17 holds the disk name on
// HDB-DOS disks. Searching, creating an entry, deleting and renaming a file.
// Nothing is cached: each operation reads what it needs, and every change is
// written at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "cocofs/coco_names.h"
#include "cocofs/coco_sectors.h"

namespace vk {

constexpr int FIRST_DIRECTORY_SECTOR = 3;
constexpr int LAST_DIRECTORY_SECTOR = 18;
constexpr int LAST_NEW_ENTRY_SECTOR = 11;  // the last sector Disk BASIC searches
constexpr int ENTRIES_PER_SECTOR = 8;
constexpr int DIR_ENTRY_BYTES = 32;

// First byte of a name.
constexpr std::uint8_t ENTRY_DELETED = 0x00;     // slot free
constexpr std::uint8_t ENTRY_NEVER_USED = 0xFF;  // slot free, and the end of the directory

enum CocoFileType { COCO_BASIC_PROGRAM = 0, COCO_BASIC_DATA = 1, COCO_MACHINE_LANGUAGE = 2, COCO_ASCII_TEXT = 3 };

constexpr std::uint8_t ASCII_FLAG_TEXT = 0xFF;    // file type 3
constexpr std::uint8_t ASCII_FLAG_BINARY = 0x00;  // the other types

// One directory entry as it lies in the sector.
struct CocoDirEntry {
    char name[COCO_NAME_LENGTH];  // blank-padded
    char ext[COCO_EXT_LENGTH];    // blank-padded
    std::uint8_t file_type;       // CocoFileType
    std::uint8_t ascii_flag;
    std::uint8_t first_granule;
    // Bytes used in the last sector: big-endian on the diskette, in the PC's
    // order once swap_word_bytes has been applied.
    std::uint16_t last_sector_bytes;
    std::uint8_t reserved[16];
};
static_assert(sizeof(CocoDirEntry) == DIR_ENTRY_BYTES);

// The directory sector at hand and the entry a search found in it:
// meaningful only within the operation that filled it. Each disk has its
// own (CocoDisk::dir).
struct CocoDirectoryState {
    SectorBuffer directory_sector{};
    CocoDirEntry entry_scratch{};  // last_sector_bytes in the PC's order
    int found_sector = 0;          // 3-18
    int found_index = 0;           // 0-7
};

// Entry index of a sector buffer, copied out or in.
CocoDirEntry entry_at(const SectorBuffer& sector, int index);
void store_entry(SectorBuffer& sector, int index, const CocoDirEntry& entry);

// Reads the directory sectors in order into a buffer of its own and calls
// visit(sector, index, entry) for every entry before the first never-used
// one, deleted entries included; no sector past that one is read.
void for_each_used_entry(Phrase phrase, const std::function<void(int, int, const CocoDirEntry&)>& visit,
                         const CocoDisk& disk = coco_disk());

// Exchanges the two bytes of a 16-bit field.
void swap_word_bytes(void* field);

// The functions below act on a disk, the program's own unless told another,
// and use its directory buffers (disk.dir).
//
// Looks for the entry named name/ext (as normalised), byte for byte. When
// found, dir.directory_sector holds its sector, dir.found_sector and
// dir.found_index locate it and dir.entry_scratch holds a copy.
bool find_coco_entry(const CocoName& name, const CocoExtension& ext, CocoDisk& disk = coco_disk());
// find_coco_entry for a file name as text ("NAME.EXT", any case), normalised first.
bool find_coco_file(std::string_view file_name, CocoDisk& disk = coco_disk());
// Stores dir.entry_scratch in the first free slot of sectors 3 to 11 and
// writes that sector; dir.found_sector/dir.found_index name the slot.
void create_coco_entry(CocoDisk& disk = coco_disk());
// The same, but a full directory returns false instead of raising.
bool store_in_free_entry(CocoDisk& disk = coco_disk());
// Deletes the named file and frees the granules of its chain that no other
// file uses; no such file: nothing. Refused on a diskette that is not a
// Disk BASIC diskette before anything is written.
void delete_coco_file(std::string_view file_name, CocoDisk& disk = coco_disk());
// delete_coco_file for a caller that has made the diskette check itself.
void remove_coco_file(std::string_view file_name, CocoDisk& disk = coco_disk());
// Gives the named file a new name; no such file: nothing. Refused as the
// delete is.
void rename_coco_file(std::string_view old_name, std::string_view new_name, CocoDisk& disk = coco_disk());

}  // namespace vk
