// Walking a file's granule chain through the granule table, and the file
// size that follows from it. Every walk of a chain goes through here, so
// that a damaged table (a chain that loops, names a granule the diskette
// does not have, or starts outside the table) is met in one place: the walk
// never leaves the granules it is allowed, visits each granule at most once
// and always ends.
#pragma once

#include <array>
#include <cstdint>

#include "cocodisk/coco_geometry.h"
#include "cocofs/granule_table.h"

namespace vk {

// The most granules a diskette's table may hold: 158 on 80 tracks, whose
// granules 68 and up lie on tracks 35 to 79 and keep their table values in
// bytes 68 and up of the granule table sector. How many a diskette has is
// its granule table's business (disk_granules.h).
constexpr int MAX_GRANULE_COUNT = 158;

struct ChainWalk {
    int granules = 0;  // granules in the chain, in chain order below
    // The table value that ended the walk: 0xC0 + the sectors used in the
    // last granule for a sound chain; for a damaged one the value that could
    // not be followed (the first granule itself when it is out of range).
    int last_value = 0;
    bool damaged = false;
    std::array<std::uint8_t, MAX_GRANULE_COUNT> chain{};
};

// Follows the chain from first_granule until a value of 0xC0 or above, or
// until the chain is found damaged: a granule outside 0 to granules - 1
// (the diskette's granule count) or one already visited ends it there.
ChainWalk walk_granule_chain(const GranuleTable& table, int first_granule, int granules);
// Whether a walked chain is one Disk BASIC writes: it ends in a last granule
// value, 0xC0 + 0 to 9 sectors, without looping or leaving the diskette.
bool chain_is_sound(const ChainWalk& walk);

// The file size of a walked chain, with last_sector_bytes in the PC's order:
// (n - 1) x 2304 + (s - 1) x 256 + last_sector_bytes, where s is the sectors
// used in the last granule. Never below 0 (other tools write an empty file
// as 0xC0 with a count of 0), never more than the walked granules hold; a
// damaged chain is as long as the whole granules the walk reached.
long coco_file_size(const ChainWalk& walk, int last_sector_bytes);

}  // namespace vk
