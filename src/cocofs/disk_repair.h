// Mending a COCO diskette's file system where that takes no guess. A file
// whose writing never finished (its chain still ends on a reserved granule)
// loses its entry and the granules of its chain that no other file reaches;
// a granule marked used or reserved that no file's chain reaches is freed.
// A file whose chain is sound is never changed. A granule in two files'
// chains is only reported: which file it belongs to is the user's to say.
// On a diskette that also holds an OS-9 file system, granules that no file
// reaches are OS-9's and are kept.
#pragma once

#include <string>
#include <vector>

#include "cocofs/disk_check.h"

namespace vk {

enum class RepairKind { REMOVE_UNFINISHED_FILE, FREE_GRANULE };

struct RepairChange {
    RepairKind kind;
    int slot = 0;               // the entry removed: 0-127
    std::vector<int> granules;  // the granules freed
    std::string problem;        // the check's line for what it mends
};

struct RepairPlan {
    std::vector<RepairChange> changes;
    // What the check still finds once the changes are made, one line each
    // (granules in two chains, a chain that loops, ...).
    std::vector<std::string> unmended;
    bool nothing_to_do() const { return changes.empty() && unmended.empty(); }
};

// The changes that mend track (on a disk that also holds OS-9, granules no
// file reaches are OS-9's and stay).
RepairPlan plan_disk_repair(const DirectoryTrack& track);

// Makes plan's changes in track: a removed entry's first byte 0x00, as
// Disk BASIC deletes a file, and each freed granule 0xFF.
void apply_disk_repair(const RepairPlan& plan, DirectoryTrack& track);

// Writes the sectors of repaired that differ from before, the directory
// sectors first and the granule table last, so that a stop in between
// leaves granules no file reaches rather than a file without its granules.
void write_repaired_track(const DirectoryTrack& before, const DirectoryTrack& repaired,
                          const CocoDisk& disk = coco_disk());

}  // namespace vk
