// DOS paths resolved against the drive table. Every path is resolved by the
// layer, component by component, from the root of its drive: "." stays, ".."
// goes one level up and stays at the root, a name is looked up by its DOS
// name in the directory's record (any case, alias or 8.3 name). A resolved
// path is therefore always the root or a path below it; the process working
// directory plays no part.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_dir_record.h"
#include "platform/dos/dos_listing.h"

namespace vk::host {

struct DosPathParts {
    int drive = 0;                   // 0 = A; the default drive when the path names none
    bool absolute = false;           // began with a backslash
    std::vector<std::string> parts;  // the components, CP437, as given ("NAME." as NAME)
};

// Splits "X:\DIR\NAME" (backslashes or slashes). Returns 0, or 3 for a drive
// that is not A to I or an empty component ("A\\B").
int parse_dos_path(const std::string& text, DosPathParts& path);

// A directory of an MS-DOS drive.
struct DosLocation {
    int drive = 0;
    std::filesystem::path root;           // canonical root of the drive
    std::vector<std::string> components;  // host names below the root
    std::filesystem::path host_path() const;
    bool at_root() const { return components.empty(); }
};

// What the last component of a path names in its directory.
struct DosTarget {
    DosLocation directory;         // the directory holding it
    std::string name;              // the last component as given, CP437
    bool names_directory = false;  // "." or ".." or no component: a directory itself
    // The directory's record (null when the path names a directory itself).
    DirectoryRecord* record = nullptr;
    std::optional<HostEntry> found;  // the entry the name names, with its facts
    // Where a new file of that name goes (no entry found); nullopt when the
    // directory holds both host names it could take.
    std::optional<std::string> new_host_name;
    const HostEntry* entry() const { return found ? &*found : nullptr; }
    // The entry, or where a new file goes; the directory itself when the
    // path names a directory.
    std::filesystem::path host_path() const;
};

// The canonical root of drive (0 = A) if it is an MS-DOS drive whose root
// exists. Raises critical error 2 for an empty drive or a missing root and 12
// for a drive holding a COCO image.
std::filesystem::path msdos_drive_root(int drive);
// The same without raising: nullopt for any other drive.
std::optional<std::filesystem::path> msdos_drive_root_if_any(int drive);

// Resolves the parts [0, count) as a directory. Returns 0 or 3.
int resolve_directory_parts(const DosPathParts& path, std::size_t count, DosLocation& location);
// Resolves a whole path naming a directory. Returns 0 or 3.
int resolve_dos_directory(const std::string& dos_path, DosLocation& location);
// Resolves a path to its directory and last component. Returns 0, or 3 when
// the directory is missing; target.entry() is null when no entry matches.
int resolve_dos_target(const std::string& dos_path, DosTarget& target);
// resolve_dos_target for a file that is to exist already (an open): the
// entry alone is found, by quick_lookup when the directory allows it.
int resolve_dos_existing(const std::string& dos_path, DosTarget& target);

// The DOS names of a drive's current directory, joined by backslashes.
std::string dos_directory_text(const DosLocation& location);

}  // namespace vk::host
