// Host paths as text: joined, split and normalised as std::filesystem::path
// does it, and the few questions put to the host about them. The layers the
// command-line tool stands on hold their paths as std::string and use these,
// so that the tool links no std::filesystem (linked statically, its path
// parsing and directory walk were a sixth of the tool); a std::string path
// converts to and from std::filesystem::path implicitly, for the layers
// above that use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk::host {

// name within dir (dir / name): name itself when it is absolute or dir is
// empty, else the two with one '/' between them.
std::string joined_path(std::string_view dir, std::string_view name);
// The path without its last part, as std::filesystem::path::parent_path:
// "a/b" -> "a", "/b" -> "/", "b" -> "", "a/b/" -> "a/b".
std::string parent_path(std::string_view path);
// The last part of the path: "a/b" -> "b", "a/b/" -> "" (parent_path's rest).
std::string file_name(std::string_view path);
// What follows the last '.' of the file name, the '.' included: "" for none,
// and for a name that only starts with one (".profile").
std::string file_extension(std::string_view path);
bool is_absolute_path(std::string_view path);
// The path without "." parts, doubled '/' or a trailing '/', and with each
// "name/.." taken out: "/a/./b/../c/" -> "/a/c", "a/.." -> ".". No file
// system is asked.
std::string normal_path(std::string_view path);

// The working directory of the process; "" when the host cannot say.
std::string current_directory();
// The path made absolute against the working directory and normal; the path
// as it is when it is empty or the working directory is unknown.
std::string absolute_path(std::string_view path);
// Whether path names a directory (its links followed).
bool is_directory(const std::string& path);
// Whether path names anything (its links followed).
bool path_exists(const std::string& path);
// Whether two paths name the same file (device and inode); false when
// either is missing.
bool same_file(const std::string& a, const std::string& b);
// The text of the symbolic link at path: 0, or the errno.
int read_link(const std::string& path, std::string& target);
// Flushes the directory that holds path (its entry made, renamed or
// deleted) to the disk. False when the host refuses; a file system that
// cannot flush a directory keeps its entries as it can, which is no refusal.
bool flush_directory_of(const std::string& path);
// The names in dir, "." and ".." left out, in the order the host gives them
// ("" is the working directory): 0, or the errno of the open or the read.
int read_directory_names(const std::string& dir, std::vector<std::string>& names);

}  // namespace vk::host
