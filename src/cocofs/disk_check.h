// The consistency of a COCO diskette's file system, read from its directory
// track alone: every file's granule chain, the entries' fields and the
// granules no file owns. The check command and the tests' image checker
// share it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cocofs/coco_directory.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"

namespace vk {

constexpr int DIRECTORY_SECTORS = LAST_DIRECTORY_SECTOR - FIRST_DIRECTORY_SECTOR + 1;
constexpr int DIRECTORY_SLOTS = DIRECTORY_SECTORS * ENTRIES_PER_SECTOR;

// The sectors of the directory track that hold the file system.
struct DirectoryTrack {
    GranuleTable granule_table{};                             // sector 2
    std::array<SectorBuffer, DIRECTORY_SECTORS> directory{};  // sectors 3-18
    // The granules the diskette has (disk_granules.h).
    int granules = GRANULE_COUNT;
    // An OS-9 identification sector in track 0 (os9_identification.h): the
    // disk also holds an OS-9 file system, whose granules no file reaches.
    bool holds_os9 = false;
};

// One live directory entry and its walked chain.
struct DiskFile {
    std::string name;      // "NAME.EXT", trailing blanks cut ("NAME." without an extension)
    int slot = 0;          // 0-127: sector 3 + slot / 8, entry slot % 8
    CocoDirEntry entry{};  // as stored (last_sector_bytes big-endian)
    ChainWalk walk;
    bool loops = false;        // the chain comes back to one of its granules
    bool leaves_disk = false;  // the chain names a granule the disk does not have
    int stored_bytes() const { return entry.last_sector_bytes >> 8 | (entry.last_sector_bytes & 0xFF) << 8; }
};

// Reads sectors 2 to 18 of the directory track and how many granules the
// diskette has; a failed read ends the operation as the directory
// listing's does.
void read_whole_directory_track(DirectoryTrack& track, const CocoDisk& disk = coco_disk());

// The live entries, in directory order up to the first never-used one.
std::vector<DiskFile> disk_files(const DirectoryTrack& track);

// Problems of the chains alone, the damage that makes a file unreadable:
// chains that loop, leave the disk or end on a value Disk BASIC never
// writes (a chain ending on a reserved granule, a file still being
// written, is not one).
std::vector<std::string> chain_problems(const DirectoryTrack& track);

// Granules in two files' chains, one line each. No damage: Disk BASIC
// reads each file by its own chain, and games point entries that draw a
// picture in the directory into a real file's granules.
std::vector<std::string> shared_granules(const DirectoryTrack& track);

// Whether a file's chain ends on a reserved granule: a file being written,
// or one whose writing never finished.
bool file_unfinished(const DiskFile& file);
// The check's line for such a file.
std::string unfinished_file_problem(const DiskFile& file);

// The granules of the table marked used or reserved that none of
// files' chains reaches (but those it keeps for another system, and on a
// disk that also holds OS-9 all of them: they are OS-9's), lowest first,
// and the check's line for one.
std::vector<int> unowned_granules(const DirectoryTrack& track, const std::vector<DiskFile>& files);
std::string unowned_granule_problem(const DirectoryTrack& track, int granule);

// Every problem of the disk, one line each: the chain problems, entries
// with an impossible type, ASCII flag or byte count, files never finished,
// and granules marked used or reserved that no file's chain reaches (but
// those the table keeps for another system). Empty for a sound disk.
std::vector<std::string> disk_problems(const DirectoryTrack& track);
// The same, given the live entries disk_files read from track.
std::vector<std::string> disk_problems(const DirectoryTrack& track, const std::vector<DiskFile>& files);

// What is worth knowing about a sound disk, one line each: the shared
// granules, and a half of the disk kept for another system.
std::vector<std::string> disk_notes(const DirectoryTrack& track);
std::vector<std::string> disk_notes(const DirectoryTrack& track, const std::vector<DiskFile>& files);

}  // namespace vk
