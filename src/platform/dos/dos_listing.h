// One host directory as the host gives it: every entry with its kind and the
// host's facts about it (the DOS names come from the directory's record,
// dos_dir_record.h).
//
// Symbolic links: a link whose target lies inside the drive's root is the
// file or directory it points to. A link that points outside the root, or
// nowhere, is Unusable, and so is anything that is neither a regular file nor
// a directory (a FIFO, a socket, a device): it keeps its name, so no other
// file can be created under it, but it is never listed, opened, entered,
// deleted or renamed.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/host_permissions.h"

namespace vk::host {

enum class EntryKind { File, Directory, Unusable };

struct HostEntry {
    std::string host_name;
    std::string dos_name;  // given by the directory's record (dos_dir_record.h)
    EntryKind kind = EntryKind::Unusable;
    struct stat info {};  // of the link's target for a followed link
};

// Whether the canonical path is root (canonical) or lies below it.
bool is_within_root(const std::filesystem::path& canonical, const std::filesystem::path& root);

// The kind of the host path (a direct child of a directory inside root),
// with its facts in info.
EntryKind host_entry_kind(const std::filesystem::path& path, const std::filesystem::path& root, struct stat& info);

// The host names of dir's entries. Returns 0, 3 when it is missing or not
// a directory, 5 when it cannot be read; an I/O error is critical 12.
int read_host_names(const std::filesystem::path& dir, std::vector<std::string>& names);
// Calls visit with each of those host names in turn, keeping none.
int visit_host_names(const std::filesystem::path& dir, const std::function<void(const char* name)>& visit);
// Fills in the kind and facts of one entry of dir; false when it is gone.
bool learn_entry(const std::filesystem::path& dir, const std::filesystem::path& root, HostEntry& entry);

}  // namespace vk::host
