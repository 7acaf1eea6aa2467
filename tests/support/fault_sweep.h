// Fault sweeps: an operation run from the primary menu once for every host
// call it makes, with that call failed. First a run without faults counts
// the calls (diskette calls on the COCO side, DOS file calls on the MS-DOS
// side) and gives the result a run must reach when a fault is recovered;
// then, for every call index k, one run fails call k alone (a retry may
// recover it), one fails call k and every call after it (the medium is
// gone), and on the COCO side one fails call k and the retries that follow
// it, so that the operation fails there and the diskette works again after
// it (a bad sector, a diskette error that leaves later writes possible). A run ends where its keys run out, or at the
// first key asked for after a failure (the primary menu's), so that keys the failed operation did not take are not
// played into the menus.
//
// After each run:
// - nothing is held: no COCO slot taken, no host file open;
// - when the run failed, the message line shows exactly the failure's one
//   line (the operation name, " - ", the message of the fault, and a phrase
//   that fits the failing call), and the primary menu is open on "Copy";
// - what the run left on the medium passes the sweep's check against what
//   was there before (a run that did not fail must leave exactly what the
//   run without faults left, and the same message); a COCO run whose
//   diskette worked again after the failure must also have cleaned up after
//   itself.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "errors/error_state.h"
#include "platform/disk/disk_faults.h"
#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/scenario.h"

namespace vk::test {

enum class FaultSpan { Once, FromThereOn, ThroughItsRetries };

// Phrases the failure of this diskette call may show.
std::set<Phrase> phrases_for_disk_call(const host::DiskCall& call);

// The message line (row 24, from column 0, blanks at its end cut) that shows
// the failure.
std::string failure_line(Operation operation, ErrorType error_type, int error_code, Phrase phrase);

// What a sweep leaves to its cases.
struct SweepCase {
    // Sets the drives up: files on A:, an image on B: and so on.
    std::function<void(Scenario&)> prepare;
    // The keys that run the operation from the primary menu.
    std::function<void(Scenario&)> keys;
    Operation operation = OP_COPY;
};

// Every file under a directory, by relative path, with its bytes.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot snapshot_tree(const std::filesystem::path& root);

// ---- the COCO side ------------------------------------------------------

struct CocoSweep : SweepCase {
    std::string image = "coco.dsk";  // under the scenario's root, mounted as B:
    // Problems of the image a failed run left (before: the image as prepared).
    std::function<std::vector<std::string>(const Bytes& before, const Bytes& after)> image_problems;
    // Problems of the A: tree a failed run left, when set.
    std::function<std::vector<std::string>(const TreeSnapshot& before, const TreeSnapshot& after)> tree_problems;
    // Further problems of an image that a failed run left when the diskette
    // worked again after the failing call (empty: none asked).
    std::function<std::vector<std::string>(const Bytes& before, const Bytes& after)> recovered_problems;
};
// Returns the number of diskette calls of the run without faults.
long run_coco_sweep(const CocoSweep& sweep);

// ---- the MS-DOS side ----------------------------------------------------

// Problems of a tree a failed run left: every file as it was, except that a
// file of partial may hold any beginning of the bytes given (or be missing
// when it did not exist), and a file of may_delete may be gone.
std::vector<std::string> tree_change_problems(const TreeSnapshot& before, const TreeSnapshot& after,
                                              const std::map<std::string, std::string>& partial,
                                              const std::set<std::string>& may_delete);

// Problems of a tree a failed run left when files are replaced whole: every
// file as it was, except that a file of replaced may hold exactly its new
// bytes (or be missing when it did not exist); nothing else appears, no
// temporary file either.
std::vector<std::string> tree_replace_problems(const TreeSnapshot& before, const TreeSnapshot& after,
                                               const std::map<std::string, std::string>& replaced);

struct DosSweep : SweepCase {
    // Phrases a failure may show (an I/O error shows whatever phrase the
    // operation had set).
    std::set<Phrase> phrases;
    // Problems of the A: tree a failed run left (before: as prepared).
    std::function<std::vector<std::string>(const TreeSnapshot& before, const TreeSnapshot& after)> tree_problems;
};
// Sweeps the DOS file calls with I/O errors and with short writes (every
// write from the failed one on lets half its bytes through). Returns the
// number of file calls of the run without faults.
long run_dos_sweep(const DosSweep& sweep);

}  // namespace vk::test
