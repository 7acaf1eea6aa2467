// What the file services check of an existing entry before they work on it.
#pragma once

#include <filesystem>

#include "platform/dos/dos_paths.h"

struct stat;

namespace vk::host {

// An existing entry that a file service may work on: a file, or for rename
// also a directory.
int usable_entry(const DosTarget& target, bool directory_allowed);

// Whether a host name other than the file itself is at path (the DOS names
// can differ from the host names: "abc.txt" may be ABC~1.TXT).
bool other_host_file_at(const std::filesystem::path& path, const struct stat& self);

}  // namespace vk::host
