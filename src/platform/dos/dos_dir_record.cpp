#include "platform/dos/dos_dir_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

namespace {

// The record of the directory at dir; 0, or the DOS error of its stat.
int record_of(const std::filesystem::path& dir, DirectoryRecord*& record) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return DOS_PATH_NOT_FOUND;
        return dos_error_from_errno(errno);
    }
    if (!S_ISDIR(info.st_mode)) return DOS_PATH_NOT_FOUND;
    record = &dos_state.directories[DirectoryKey{info.st_dev, info.st_ino}];
    return DOS_OK;
}

bool known_now(const DirectoryRecord& record) {
    return dos_state.operation != 0 && record.listed_in == dos_state.operation;
}

bool holds(const DirectoryRecord& record, const HostName& host) {
    return host.seen != 0 && host.seen == record.reading;
}

// Gives each host name its DOS name, in host-name order, never one given
// before in this directory.
void give_names(DirectoryRecord& record, const std::vector<std::string>& host_names) {
    if (host_names.empty()) return;
    const auto taken = [&](const std::string& dos_name) { return record.host_name_of.count(dos_name) != 0; };
    std::vector<std::string> names = assign_dos_names(host_names, taken);
    record.host_name_of.reserve(record.host_name_of.size() + names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        record.host_name_of[names[i]] = host_names[i];
        record.hosts[host_names[i]].dos_name = std::move(names[i]);
    }
}

// The contents as the host gives them now: a new reading.
void take_contents(DirectoryRecord& record, const std::vector<std::string>& host_names) {
    record.reading = static_cast<std::uint64_t>(++dos_state.directory_reads);
    record.listed_in = dos_state.operation;
    record.recheck.clear();
    std::vector<std::string> unnamed;
    if (record.hosts.empty()) record.hosts.reserve(host_names.size());
    for (const std::string& name : host_names) {
        HostName& host = record.hosts[name];
        host.seen = record.reading;
        if (host.dos_name.empty()) unnamed.push_back(name);
    }
    give_names(record, unnamed);
}

// Looks again at the host paths handed out since the last lookup.
void recheck_handed_out(const std::filesystem::path& dir, DirectoryRecord& record) {
    for (const auto& [host, dos_name] : record.recheck) {
        struct stat info {};
        if (::lstat((dir / host).c_str(), &info) != 0) {
            note_entry_removed(record, host);
        } else if (const auto known = record.hosts.find(host);
                   known == record.hosts.end() || !holds(record, known->second)) {
            note_entry_added(record, host, dos_name);
        }
    }
    record.recheck.clear();
}

}  // namespace

int known_directory(const std::filesystem::path& dir, DirectoryRecord*& record) {
    if (int error = record_of(dir, record)) return error;
    if (known_now(*record)) {
        recheck_handed_out(dir, *record);
        return DOS_OK;
    }
    std::vector<std::string> host_names;
    if (int error = read_host_names(dir, host_names)) return error;
    take_contents(*record, host_names);
    return DOS_OK;
}

QuickLookup quick_lookup(const std::filesystem::path& dir, const std::string& dos_name, std::string& host_name) {
    DirectoryRecord* record = nullptr;
    if (record_of(dir, record) != DOS_OK || record == nullptr || known_now(*record) || !record->hosts.empty()) {
        return QuickLookup::Undecided;
    }
    const std::string wanted = dos_upper(dos_name);
    if (wanted.find('~') != std::string::npos) return QuickLookup::Undecided;
    // In ASCII the spelling in capitals sorts before every other spelling
    // (lower case and the UTF-8 of accented letters that upper-case to
    // ASCII capitals come after).
    const bool ascii = std::all_of(wanted.begin(), wanted.end(), [](char c) { return (c & 0x80) == 0; });
    struct stat info {};
    if (ascii && plain_dos_name(wanted) == wanted && ::lstat((dir / wanted).c_str(), &info) == 0) {
        host_name = wanted;
        return QuickLookup::Found;
    }
    bool found = false;
    const int error = visit_host_names(dir, [&](const char* name) {
        if ((found && host_name <= name) || !has_plain_dos_name(name, wanted)) return;
        host_name = name;
        found = true;
    });
    if (error != DOS_OK) return QuickLookup::Undecided;
    return found ? QuickLookup::Found : QuickLookup::NotFound;
}

void note_directory_read(const std::filesystem::path& dir, std::vector<HostEntry>& entries) {
    DirectoryRecord gone;  // for a directory removed since it was read: this answer only
    DirectoryRecord* record = &gone;
    if (record_of(dir, record) != DOS_OK) record = &gone;
    std::vector<std::string> host_names;
    host_names.reserve(entries.size());
    for (const HostEntry& entry : entries) host_names.push_back(entry.host_name);
    take_contents(*record, host_names);
    for (HostEntry& entry : entries) entry.dos_name = record->hosts[entry.host_name].dos_name;
}

const std::string* host_name_named(const DirectoryRecord& record, const std::string& dos_name) {
    const std::string wanted = dos_upper(dos_name);
    const auto owner = record.host_name_of.find(wanted);
    if (owner == record.host_name_of.end()) return nullptr;
    const auto host = record.hosts.find(owner->second);
    // Gone, or made again under another name since it was given this one.
    if (host == record.hosts.end() || !holds(record, host->second) || host->second.dos_name != wanted) {
        return nullptr;
    }
    return &owner->second;
}

std::string dos_name_given(const DirectoryRecord& record, const std::string& host_name) {
    const auto host = record.hosts.find(host_name);
    return host == record.hosts.end() ? std::string() : host->second.dos_name;
}

std::optional<std::string> new_host_name(const DirectoryRecord& record, const std::string& dos_name) {
    for (const std::string& candidate : {dos_name_to_host(dos_name), dos_name_to_host(dos_upper(dos_name))}) {
        const auto host = record.hosts.find(candidate);
        if (host == record.hosts.end() || !holds(record, host->second)) return candidate;
    }
    return std::nullopt;
}

void note_entry_added(DirectoryRecord& record, const std::string& host_name, const std::string& dos_name) {
    const std::string wanted = dos_upper(dos_name);
    const bool held_by_another = host_name_named(record, wanted) != nullptr;
    HostName& host = record.hosts[host_name];
    host.seen = record.reading;
    if (host.dos_name == wanted) return;
    if (held_by_another) {
        // Another file holds the name: the new one gets a name of its own.
        host.dos_name.clear();
        give_names(record, {host_name});
        return;
    }
    // The name's former file is gone: the name passes to the file made under
    // it, and the former file, should it come back, gets a new one.
    const auto owner = record.host_name_of.find(wanted);
    if (owner != record.host_name_of.end() && owner->second != host_name) {
        const auto former = record.hosts.find(owner->second);
        if (former != record.hosts.end() && former->second.dos_name == wanted) former->second.dos_name.clear();
    }
    record.host_name_of[wanted] = host_name;
    host.dos_name = wanted;
}

void note_entry_removed(DirectoryRecord& record, const std::string& host_name) {
    const auto host = record.hosts.find(host_name);
    if (host != record.hosts.end()) host->second.seen = 0;
}

void note_path_handed_out(DirectoryRecord& record, const std::string& host_name, const std::string& dos_name) {
    record.recheck.emplace_back(host_name, dos_name);
}

void forget_contents(DirectoryRecord& record) {
    record.listed_in = 0;
    record.recheck.clear();
}

}  // namespace vk::host
