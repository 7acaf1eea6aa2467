// Copy and Erase driven from the primary menu, and what they leave behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/dir_fixtures.h"
#include "support/scenario.h"

namespace vk::test {

// Writes disk as coco.dsk under the scenario's root, mounts it on B: (the
// COCO drive) and returns its path.
std::filesystem::path mount_coco(Scenario& s, const CocoImage& disk);

// From the primary menu into the Copy or Erase sub-menu and its side:
// 'c' for COCO, 'm' for MSDOS.
Scenario& copy_from(Scenario& s, char side);
Scenario& erase_on(Scenario& s, char side);
// In the browser: picks record k of the listing (0 = the first).
Scenario& pick(Scenario& s, int k = 0);
// In the browser: enters pattern in the F5 field.
Scenario& pick_pattern(Scenario& s, const std::string& pattern);

// The title of the menu panel, "[ Primary Menu ]" say, or "" when row 1
// shows none.
std::string menu_title(const Scenario& s);
// Whether the primary menu is open on its first item, as after a failure.
bool primary_menu_on_first_item(const Scenario& s);

// An operation driven from the primary menu and the line it must end with;
// failed: it ends through the error recovery (the primary menu opens on its
// first item).
struct ScriptedOperation {
    const char* what;
    void (*keys)(Scenario&);
    const char* message;
    bool failed;
};
// Runs each operation in a scenario of its own, with disk as coco.dsk on B:
// and one MS-DOS file, msdos_name holding msdos_text: each must end with its
// message and leave the diskette and the MS-DOS directory as they were.
void expect_each_leaves_all_as_it_was(const Bytes& disk, const std::vector<ScriptedOperation>& operations,
                                      const std::string& msdos_name, const std::string& msdos_text);

// The names of the files in a host directory, sorted.
std::vector<std::string> host_files(const std::filesystem::path& dir);

}  // namespace vk::test
