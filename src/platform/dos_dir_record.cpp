#include "platform/dos_dir_record.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/dos_state.h"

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

// Gives a DOS name to every host name that has none yet, in host-name order,
// never one given before in this directory.
void name_new_hosts(DirectoryRecord& record, const std::vector<std::string>& host_names) {
    std::vector<std::string> fresh;
    for (const std::string& host : host_names) {
        if (!record.dos_name_of.count(host)) fresh.push_back(host);
    }
    if (fresh.empty()) return;
    const auto taken = [&](const std::string& dos_name) { return record.host_name_of.count(dos_name) != 0; };
    const std::vector<std::string> names = assign_dos_names(fresh, taken);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        record.dos_name_of[fresh[i]] = names[i];
        record.host_name_of[names[i]] = fresh[i];
    }
}

// The contents as the host gives them now.
void take_contents(DirectoryRecord& record, const std::vector<std::string>& host_names) {
    name_new_hosts(record, host_names);
    record.present = std::unordered_set<std::string>(host_names.begin(), host_names.end());
    record.recheck.clear();
    record.listed_in = dos_state.operation;
    ++dos_state.directory_reads;
}

// Looks again at the host paths handed out since the last lookup.
void recheck_handed_out(const std::filesystem::path& dir, DirectoryRecord& record) {
    for (const auto& [host, dos_name] : record.recheck) {
        struct stat info {};
        const bool exists = ::lstat((dir / host).c_str(), &info) == 0;
        if (exists && !record.present.count(host)) note_entry_added(record, host, dos_name);
        if (!exists) note_entry_removed(record, host);
    }
    record.recheck.clear();
}

}  // namespace

int known_directory(const std::filesystem::path& dir, const std::filesystem::path& root,
                    DirectoryRecord*& record) {
    if (int error = record_of(dir, record)) return error;
    if (known_now(*record)) {
        recheck_handed_out(dir, *record);
        return DOS_OK;
    }
    std::vector<HostEntry> entries;
    if (int error = read_host_directory(dir, root, entries, Facts::NamesOnly)) return error;
    std::vector<std::string> host_names;
    host_names.reserve(entries.size());
    for (HostEntry& entry : entries) host_names.push_back(std::move(entry.host_name));
    take_contents(*record, host_names);
    return DOS_OK;
}

void note_directory_read(const std::filesystem::path& dir, std::vector<HostEntry>& entries) {
    DirectoryRecord gone;  // for a directory removed since it was read: this answer only
    DirectoryRecord* record = nullptr;
    if (record_of(dir, record) != DOS_OK) record = &gone;
    std::vector<std::string> host_names;
    host_names.reserve(entries.size());
    for (const HostEntry& entry : entries) host_names.push_back(entry.host_name);
    take_contents(*record, host_names);
    for (HostEntry& entry : entries) entry.dos_name = record->dos_name_of[entry.host_name];
}

const std::string* host_name_named(const DirectoryRecord& record, const std::string& dos_name) {
    const std::string wanted = dos_upper(dos_name);
    const auto owner = record.host_name_of.find(wanted);
    if (owner == record.host_name_of.end() || !record.present.count(owner->second)) return nullptr;
    // A host name renamed or created again under another name has left this one behind.
    const auto given = record.dos_name_of.find(owner->second);
    if (given == record.dos_name_of.end() || given->second != wanted) return nullptr;
    return &owner->second;
}

std::string dos_name_given(const DirectoryRecord& record, const std::string& host_name) {
    const auto given = record.dos_name_of.find(host_name);
    return given == record.dos_name_of.end() ? std::string() : given->second;
}

std::optional<std::string> new_host_name(const DirectoryRecord& record, const std::string& dos_name) {
    for (const std::string& candidate : {dos_name_to_host(dos_name), dos_name_to_host(dos_upper(dos_name))}) {
        if (!record.present.count(candidate)) return candidate;
    }
    return std::nullopt;
}

void note_entry_added(DirectoryRecord& record, const std::string& host_name, const std::string& dos_name) {
    record.present.insert(host_name);
    const std::string wanted = dos_upper(dos_name);
    if (dos_name_given(record, host_name) == wanted) return;
    if (host_name_named(record, wanted)) {
        // Another file holds the name: the new one gets a name of its own.
        record.dos_name_of.erase(host_name);
        name_new_hosts(record, {host_name});
        return;
    }
    // The name's former file is gone: the name passes to the file made under it.
    const auto owner = record.host_name_of.find(wanted);
    if (owner != record.host_name_of.end() && owner->second != host_name &&
        dos_name_given(record, owner->second) == wanted) {
        record.dos_name_of.erase(owner->second);
    }
    record.host_name_of[wanted] = host_name;
    record.dos_name_of[host_name] = wanted;
}

void note_entry_removed(DirectoryRecord& record, const std::string& host_name) {
    record.present.erase(host_name);
}

void note_path_handed_out(DirectoryRecord& record, const std::string& host_name,
                          const std::string& dos_name) {
    record.recheck.emplace_back(host_name, dos_name);
}

void forget_contents(DirectoryRecord& record) {
    record.listed_in = 0;
    record.recheck.clear();
}

}  // namespace vk::host
