// Temporary stand-ins for the DOS directory search and free space until the
// host DOS services land: the search lists the host directory of the path's
// drive root plus its subdirectories, names upper-cased, without aliases.
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/dos.h"
#include "platform/drives.h"

namespace vk::host {

namespace {

std::uint16_t packed_date(const std::tm& t) {
    const int year = std::clamp(t.tm_year + 1900, 1980, 2107);
    return static_cast<std::uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

std::uint16_t packed_time(const std::tm& t) {
    return static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

}  // namespace

int dos_find_first(const std::string& spec, int, DosSearch& search, FindData& found) {
    search = DosSearch{};
    if (spec.size() < 2 || spec[1] != ':') return 3;
    const int drive = (spec[0] | 0x20) - 'a';
    if (drive < 0 || drive >= DRIVE_COUNT || drive_mount(drive).kind != DriveKind::Directory) return 3;
    std::filesystem::path dir = drive_mount(drive).path;
    std::string rest = spec.substr(2);
    const std::size_t last = rest.rfind('\\');
    rest = last == std::string::npos ? "" : rest.substr(0, last);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        if (end > start) dir /= rest.substr(start, end - start);
        start = end + 1;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0) continue;
        FindData data;
        data.name = entry.path().filename().string();
        std::transform(data.name.begin(), data.name.end(), data.name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        data.attributes = S_ISDIR(info.st_mode) ? 0x10 : 0x20;
        if ((info.st_mode & S_IWUSR) == 0) data.attributes |= 0x01;
        if (!data.name.empty() && data.name[0] == '.') data.attributes |= 0x02;
        std::tm local {};
        localtime_r(&info.st_mtime, &local);
        data.date = packed_date(local);
        data.time = packed_time(local);
        data.size = static_cast<std::uint32_t>(std::min<long long>(info.st_size, 0x7FFFFFFF));
        search.entries.push_back(data);
    }
    std::sort(search.entries.begin(), search.entries.end(),
              [](const FindData& a, const FindData& b) { return a.name < b.name; });
    return dos_find_next(search, found);
}

int dos_find_next(DosSearch& search, FindData& found) {
    if (search.next >= search.entries.size()) return 18;
    found = search.entries[search.next++];
    return 0;
}

int dos_get_free_space(int, unsigned& sectors_per_cluster, unsigned& free_clusters,
                       unsigned& bytes_per_sector) {
    sectors_per_cluster = 1;
    free_clusters = 1000;
    bytes_per_sector = 512;
    return 0;
}

}  // namespace vk::host
