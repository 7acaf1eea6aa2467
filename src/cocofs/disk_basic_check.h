// Whether the diskette of settings.coco_drive is a Disk BASIC diskette, judged by
// what Disk BASIC itself writes, so that nothing is ever written onto the
// diskette of another system (an OS-9 diskette, say) or onto one that holds
// no file system at all.
//
// Disk BASIC writes these values and no others:
// - granule table bytes 0-67: 0xFF (free), 0-67 (the next granule), 0xC0-0xC9
//   (last granule, 0-9 sectors used). Other tools' 40-track diskettes also
//   link to granules 68-77, and this program marks a granule 0xFE while its
//   file is being written. Nor does it link two granules to the same next
//   one. A damaged diskette has a stray value here and there (its files
//   are damaged, not the diskette foreign); another system's data (or a
//   track of zeros) has them in most places, so more than a quarter of the
//   table makes a diskette foreign.
// - a directory entry in use (up to the first never-used one): file type
//   0-3 and ASCII flag 0x00 or 0xFF. (Its first granule and byte count are
//   the business of the file: a wrong one makes a damaged file.)
// - formatting fills every sector with 0xFF, and until a file is saved
//   Disk BASIC writes nothing but the directory track. So a diskette whose
//   table is all free and whose directory was never used holds 0xFF in the
//   first sector of track 0, where another system keeps its own
//   identification record.
#pragma once

#include "cocofs/coco_directory.h"
#include "cocofs/coco_sectors.h"
#include "errors/error_state.h"

namespace vk {

// The rules for a granule table sector and for one entry in use.
bool disk_basic_granule_table(const SectorBuffer& gat);
bool disk_basic_entry(const CocoDirEntry& entry);

// Reads the granule table and the directory (into buffers of its own:
// granule_table and coco_dir.directory_sector stay as they are) and, on a diskette
// with neither a file nor a used entry, the first sector of track 0. A
// diskette failure ends the operation as a BIOS error with the phrase of
// the sector read: directory_phrase for a directory sector (the listing
// gives its own).
bool is_disk_basic_diskette(Phrase directory_phrase = PH_READING_DIR);

// Ends the operation with "COCO disk is not a Disk BASIC disk" and phrase
// unless is_disk_basic_diskette. Every write to a COCO diskette passes it
// before it writes anything.
void refuse_foreign_diskette(Phrase phrase);

}  // namespace vk
