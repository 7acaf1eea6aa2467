// Taking back what a failed write left on the COCO diskette. A file whose
// writing was abandoned (a full diskette, a diskette error, the program told
// to end) would stay in the directory with a byte count of 0 and its last
// granule marked 0xFE, which other Disk BASIC tools refuse as a damaged
// disk; a delete whose granule table write failed would leave its granules
// taken with no file to reach them. The recovery takes such remnants back
// before it frees the slots: the unfinished file's entry is deleted and its
// granules, and those of the failed delete, are freed. A replacement that
// had already deleted the old file is complete, and is given its name.
//
// Only granules that no live entry reaches are freed. The take-back writes
// what it can and stops at the first diskette call that fails: what is left
// then is what the write-through design leaves. It reports nothing and never
// ends the operation itself, since it runs while a failure is reported.
#pragma once

#include "cocofs/granule_chain.h"

namespace vk {

// Takes back every file still open for writing and the delete in progress.
// The slots stay as they are (coco_release_all frees them).
void coco_take_back_unfinished();

// A delete is about to free the granules of walk (noted before its
// directory write), and has written the granule table that frees them.
void note_delete_started(const ChainWalk& walk);
void note_delete_finished();

}  // namespace vk
