// Reading a COCO diskette image's files through the file system's own disk
// check, and the check that an image is what a failed write-through
// operation may leave of the image before it.
//
// The COCO file system writes every change at once, so an operation that
// fails part way leaves what it had written: files it was to remove deleted
// (their granules freed, or still marked used when the granule table write
// failed), a file it was writing in the directory with a byte count of 0 and
// its granules allocated, the most recent one still 0xFE, possibly one 0xFE
// granule that no chain reaches yet (taken but not linked, or taken for a
// file whose entry could not be made), and files it had finished complete.
// Nothing else may change.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/coco_disk.h"

namespace vk::test {

// One live directory entry of an image and its granule chain.
struct ImageFile {
    std::string name;           // "NAME.EXT", blanks cut ("NAME." without extension)
    int slot = 0;               // 0-127: sector 3 + slot / 8, entry slot % 8
    std::vector<int> chain;     // granules in chain order
    int last_value = 0;         // the table value that ended the chain
    bool loops = false;         // the chain comes back to a granule
    bool leaves_table = false;  // the chain names a granule above 67
    int stored_bytes = 0;       // the entry's last-sector byte count (big-endian)
};

// The live entries, in directory order up to the first never-used one.
std::vector<ImageFile> image_files(const Bytes& image);
// A file's bytes by the size rule; empty for a damaged chain.
Bytes image_file_data(const Bytes& image, const ImageFile& file);

struct WriteThroughAllowance {
    std::set<std::string> may_remove;  // files the operation may delete
    std::set<std::string> may_create;  // files it may make (a rename makes its new name)
    // What a finished file of that name must hold.
    std::map<std::string, Bytes> contents;
    // The operation takes back a file it could not finish: a free entry may
    // become a deleted entry of a name it may create, and a granule free
    // before and after may hold what was written to it in between.
    bool may_take_back = true;
};

// Empty when after is a sound image that the failure of an operation with
// these allowances may have left of before; otherwise each problem found.
std::vector<std::string> write_through_problems(const Bytes& before, const Bytes& after,
                                                const WriteThroughAllowance& allowed);

// Problems of one image alone: chains that loop, leave the table, end on a
// free granule, or share a granule with another chain (which the
// program's own writes never make).
std::vector<std::string> chain_problems(const Bytes& image);
// Every problem the disk check finds in the image.
std::vector<std::string> disk_problems(const Bytes& image);
// And its notes.
std::vector<std::string> disk_notes(const Bytes& image);

// Problems of an image that a failed write has cleaned up after itself:
// chain problems, a granule in use that no chain reaches, an entry whose
// chain ends on 0xFE (a file never finished), an entry with a byte count of
// 0 that before did not have, and imgtool (when installed) refusing to list
// the image.
std::vector<std::string> cleaned_up_problems(const Bytes& before, const Bytes& after);

}  // namespace vk::test
