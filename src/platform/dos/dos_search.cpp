// Find first / find next (4Eh / 4Fh) over a host directory.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include "platform/base/dos_replace.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_dir_record.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"

namespace vk::host {

namespace {

std::uint16_t pack_date(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::uint16_t pack_time(int hour, int minute, int second) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The modification time in local time, clamped to the DOS range
// 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
void pack_date_time(const struct stat& info, std::uint16_t& date, std::uint16_t& time) {
    std::tm local{};
    const std::time_t when = info.st_mtim.tv_sec;
    if (::localtime_r(&when, &local) == nullptr) {
        local.tm_year = when < 0 ? 0 : 300;  // far outside either end
    }
    const int year = local.tm_year + 1900;
    if (year < 1980) {
        date = pack_date(1980, 1, 1);
        time = 0;
    } else if (year > 2107) {
        date = pack_date(2107, 12, 31);
        time = pack_time(23, 59, 58);
    } else {
        date = pack_date(year, local.tm_mon + 1, local.tm_mday);
        time = pack_time(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    }
}

FindData find_data(const std::string& name, const HostEntry& entry, bool dot_entry) {
    FindData data;
    data.name = name;
    const bool directory = entry.kind == EntryKind::Directory;
    if (directory)
        data.attributes |= ATTR_DIRECTORY;
    else
        data.attributes |= ATTR_ARCHIVE;
    if (!dot_entry && !entry.host_name.empty() && entry.host_name.front() == '.') {
        data.attributes |= ATTR_HIDDEN;
    }
    if (!dot_entry && lacks_write_permission(entry.info)) data.attributes |= ATTR_READ_ONLY;
    pack_date_time(entry.info, data.date, data.time);
    if (!directory) {
        const auto limit = static_cast<off_t>(std::numeric_limits<std::int32_t>::max());
        data.size = static_cast<std::uint32_t>(std::clamp(entry.info.st_size, off_t{0}, limit));
    }
    return data;
}

// DOS returns hidden, system and directory entries only when the search
// attribute asks for them.
bool attributes_wanted(std::uint8_t entry, int search) {
    const int special = entry & (ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY);
    return (special & ~search) == 0;
}

// "." and ".." of a subdirectory, with the facts of the directory and of its
// parent.
std::vector<FindData> dot_entries(const DosLocation& location) {
    DosLocation parent = location;
    parent.components.pop_back();
    std::vector<FindData> entries;
    for (const auto& [name, dir] : {std::pair{".", location}, std::pair{"..", parent}}) {
        HostEntry entry;
        entry.kind = EntryKind::Directory;
        if (::stat(dir.host_path().c_str(), &entry.info) != 0) continue;
        entries.push_back(find_data(name, entry, true));
    }
    return entries;
}

// The one DOS name a pattern without wildcards can match: its parts cut to
// 8 and 3 places, as DOS compares them.
std::string name_of_plain_pattern(const std::string& pattern) {
    const auto dot = pattern.find('.');
    std::string name = pattern.substr(0, std::min<std::size_t>(dot, 8));
    if (dot != std::string::npos && dot + 1 < pattern.size()) {
        name += '.';
        name.append(pattern, dot + 1, 3);
    }
    return dos_upper(name);
}

bool has_wildcards(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

// A search for one name: the directory's names as the operation knows them,
// and the facts of that one entry (a copy's check of its target costs one
// lookup, not a reading of the whole directory).
int find_one_name(const DosLocation& location, const std::string& pattern, int attributes,
                  std::vector<FindData>& matches) {
    const auto dir = location.host_path();
    DirectoryRecord* record = nullptr;
    if (int error = known_directory(dir, record)) return error;
    const std::string* host_name = host_name_named(*record, name_of_plain_pattern(pattern));
    if (!host_name) return DOS_OK;
    HostEntry entry;
    entry.host_name = *host_name;
    entry.dos_name = dos_name_given(*record, *host_name);
    if (!learn_entry(dir, location.root, entry)) {
        note_entry_removed(*record, entry.host_name);
        return DOS_OK;
    }
    if (entry.kind == EntryKind::Unusable) return DOS_OK;
    FindData data = find_data(entry.dos_name, entry, false);
    if (attributes_wanted(data.attributes, attributes)) matches.push_back(std::move(data));
    return DOS_OK;
}

}  // namespace

int dos_find_first(const std::string& spec, int attributes, DosSearch& search, FindData& found) {
    search = DosSearch{};
    DosPathParts path;
    if (int error = parse_dos_path(spec, path)) return error;
    if (path.parts.empty()) return DOS_FILE_NOT_FOUND;
    const std::string pattern = path.parts.back();
    DosLocation location;
    if (int error = resolve_directory_parts(path, path.parts.size() - 1, location)) return error;
    if (!has_wildcards(pattern) && pattern != "." && pattern != "..") {
        if (int error = find_one_name(location, pattern, attributes, search.entries)) return error;
        return dos_find_next(search, found);
    }
    // The names alone are read (every one: their DOS names and order need
    // them); an entry's facts wait until the search reaches it.
    std::vector<std::string> host_names;
    const auto dir = location.host_path();
    if (int error = read_host_names(dir, host_names)) return error;
    std::vector<HostEntry> listing(host_names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) listing[i].host_name = std::move(host_names[i]);
    note_directory_read(dir, listing);

    for (HostEntry& entry : listing) {
        if (dos_pattern_matches(pattern, entry.dos_name)) {
            search.names.emplace_back(std::move(entry.dos_name), std::move(entry.host_name));
        }
    }
    std::sort(search.names.begin(), search.names.end());
    search.dir = dir;
    search.root = location.root;
    search.attributes = attributes;
    if (!location.at_root()) {
        for (FindData& dot : dot_entries(location)) {
            if (dos_pattern_matches(pattern, dot.name) && attributes_wanted(dot.attributes, attributes)) {
                search.entries.push_back(std::move(dot));
            }
        }
    }
    return dos_find_next(search, found);
}

int dos_find_next(DosSearch& search, FindData& found) {
    if (search.next < search.entries.size()) {
        found = search.entries[search.next++];
        return DOS_OK;
    }
    while (search.next_name < search.names.size()) {
        auto& [dos_name, host_name] = search.names[search.next_name++];
        // A file being written under a temporary name is no file of the listing.
        if (is_host_temporary_name(host_name)) continue;
        HostEntry entry;
        entry.host_name = std::move(host_name);
        // Gone since the names were read, or not a file or directory here.
        if (!learn_entry(search.dir, search.root, entry) || entry.kind == EntryKind::Unusable) continue;
        FindData data = find_data(dos_name, entry, false);
        if (!attributes_wanted(data.attributes, search.attributes)) continue;
        found = std::move(data);
        return DOS_OK;
    }
    return DOS_NO_MORE_FILES;
}

}  // namespace vk::host
