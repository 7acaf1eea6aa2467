// What the DOS layer keeps of one host directory of an MS-DOS drive: the DOS
// names it has given there, for the whole run, and which host names the
// directory holds, for one user operation.
//
// Names. A DOS name, once given to a host name, names that host file for the
// rest of the run and is never given to another one: a neighbour's erase, a
// reload or a change of directory leaves it where it was, and a vanished
// file's name names nothing. The one exception is a file the program itself
// creates (or renames) under exactly that name: the name then names the new
// file, as it would on DOS. New host names get their names in host-name order
// among the names not yet given (assign_dos_names), so the same directory
// listed in two runs gives the same names.
//
// Contents. The host names the directory holds are read once per user
// operation (dos_begin_operation, dos.h) and kept up to date by the file
// services' own creates, deletes and renames; a host path handed out by
// dos_host_path is looked at again at the next lookup, since its caller may
// create or replace the file there. Outside any operation (before the first
// one starts) nothing is kept and every lookup reads the directory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dos/dos_listing.h"

namespace vk::host {

// One host name the directory has held in this run.
struct HostName {
    std::string dos_name;    // the DOS name given to it; empty once another took it
    std::uint64_t seen = 0;  // the reading that last found it there; 0 once it went
};

struct DirectoryRecord {
    std::unordered_map<std::string, HostName> hosts;            // by host name
    std::unordered_map<std::string, std::string> host_name_of;  // DOS name -> host name
    // The operation whose reading of the contents the record holds; 0: none.
    std::uint64_t listed_in = 0;
    std::uint64_t reading = 0;  // that reading's number (HostName::seen)
    // Host names handed out, with the DOS name they were asked for.
    std::vector<std::pair<std::string, std::string>> recheck;
};

// A directory's identity: its device and inode, so that a directory reached
// through a link, or renamed, keeps its record.
using DirectoryKey = std::pair<dev_t, ino_t>;

// The record of dir with its host names as the current operation knows
// them, read now if it does not know them yet. Returns 0, 3 when dir is
// missing, 5 when it cannot be read; an I/O error is critical 12.
int known_directory(const std::filesystem::path& dir, DirectoryRecord*& record);
// Takes a full reading of dir (the host name of every entry) into its
// record and gives each entry its DOS name.
void note_directory_read(const std::filesystem::path& dir, std::vector<HostEntry>& entries);

// A lookup that gives no DOS names. In a directory where this run has given
// none yet and whose contents the operation does not know, the host file a
// plain DOS name (one without "~", so never an alias) names is its first
// spelling in host-name order that shows as that name, since plain names
// are given first and in that order: for an ASCII name the spelling in
// capitals when the host has it (one lstat, and it comes first), else the
// first found among the host names alone. So the start looks for its configuration file in a
// directory of thousands of files without naming them all.
enum class QuickLookup { Undecided, NotFound, Found };
// Undecided when the rule does not apply (ask known_directory); Found with
// host_name set.
QuickLookup quick_lookup(const std::filesystem::path& dir, const std::string& dos_name, std::string& host_name);

// The host name the DOS name (any case) names in the directory, or nullptr.
const std::string* host_name_named(const DirectoryRecord& record, const std::string& dos_name);
// The DOS name of a host name the directory holds.
std::string dos_name_given(const DirectoryRecord& record, const std::string& host_name);
// The host name a new file of that DOS name gets: the name as given, or in
// upper case when the directory holds that host name under another DOS name;
// nullopt when it holds both.
std::optional<std::string> new_host_name(const DirectoryRecord& record, const std::string& dos_name);

// The file services' own changes to the directory.
void note_entry_added(DirectoryRecord& record, const std::string& host_name, const std::string& dos_name);
void note_entry_removed(DirectoryRecord& record, const std::string& host_name);
void note_path_handed_out(DirectoryRecord& record, const std::string& host_name, const std::string& dos_name);
// The host answered otherwise than the record said: read it again next time.
void forget_contents(DirectoryRecord& record);

}  // namespace vk::host
