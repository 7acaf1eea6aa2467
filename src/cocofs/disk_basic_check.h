// Whether the diskette of a disk is a Disk BASIC diskette, so
// that nothing is ever written onto the diskette of another system (an
// OS-9 diskette, say). Every diskette is taken for one unless there is
// positive evidence that it is not:
// - its granule table is plainly not one. Disk BASIC writes 0xFF (free),
//   links to granules the diskette has and 0xC0-0xC9 (last granule, 0-9
//   sectors used), this program 0xFE while a file is being written, and no
//   two granules link to the same next one. A damaged diskette has a stray
//   value here and there (its files are damaged, not the diskette
//   foreign); another system's data or a track of zeros has them in most
//   places, so more than a quarter of the table makes a diskette foreign.
//   A table that keeps granules 0-33 for another system (all 0x00, as a
//   diskette shared with OS-9 has it) has no strays there.
// - its directory track is none (its table all free and no entry ever
//   used, or an entry naming a granule the diskette lacks) while another
//   system's marks are on the diskette: an OS-9 identification sector that
//   fits the image, a FLEX system information record, a Dragon DOS
//   directory track (other_file_systems.h).
// What an entry's type and ASCII flag bytes hold does not count: games
// draw pictures with entries whose bytes Disk BASIC never writes, and
// Disk BASIC's DIR looks at an entry's first byte only.
#pragma once

#include "cocofs/coco_directory.h"
#include "cocofs/coco_sectors.h"
#include "errors/error_state.h"

namespace vk {

// The rule for a granule table sector of a diskette of granules granules.
bool disk_basic_granule_table(const SectorBuffer& gat, int granules);

// Reads the granule table and the directory (into buffers of its own:
// the disk's granule_table and dir.directory_sector stay as they are) and, on a
// diskette whose directory track is none, the sectors other systems mark.
// A diskette failure ends the operation as a BIOS error with the phrase of
// the sector read: directory_phrase for a directory sector (the listing
// gives its own).
bool is_disk_basic_diskette(Phrase directory_phrase = PH_READING_DIR, const CocoDisk& disk = coco_disk());

// Ends the operation with "COCO disk is not a Disk BASIC disk" and phrase
// unless is_disk_basic_diskette. Every write to a COCO diskette passes it
// before it writes anything.
void refuse_foreign_diskette(Phrase phrase, const CocoDisk& disk = coco_disk());

}  // namespace vk
