// Default drive, current directories and free space (0Eh, 19h, 47h, 3Bh, 36h).
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>

#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

namespace {

constexpr unsigned BYTES_PER_SECTOR = 512;
constexpr std::uint64_t MAX_CLUSTERS = 0xFFFF;  // BX is a 16-bit register

// A drive number of 47h and 36h (0 the default, 1 = A) as 0-based, or -1.
int drive_from_number(int number) {
    if (number == 0) return dos_state.default_drive;
    if (number < 1 || number > DRIVE_COUNT) return -1;
    return number - 1;
}

}  // namespace

int dos_select_drive(int drive) {
    if (drive < 0 || drive >= DRIVE_COUNT) return DOS_BAD_DRIVE;
    dos_state.default_drive = drive;
    return DOS_OK;
}

int dos_current_drive() { return dos_state.default_drive; }

int dos_get_current_directory(int drive, std::string& path) {
    path.clear();
    const int index = drive_from_number(drive);
    if (index < 0) return DOS_BAD_DRIVE;
    const auto root = msdos_drive_root_if_any(index);
    if (!root) return DOS_OK;  // DOS reads the text it keeps, without the disk
    DosLocation location{index, *root, dos_state.current_dirs[static_cast<std::size_t>(index)]};
    path = dos_directory_text(location);
    return DOS_OK;
}

int dos_change_directory(const std::string& path) {
    if (path.empty()) return DOS_PATH_NOT_FOUND;
    DosLocation location;
    if (int error = resolve_dos_directory(path, location)) return error;
    dos_state.current_dirs[static_cast<std::size_t>(location.drive)] = location.components;
    return DOS_OK;
}

int dos_get_free_space(int drive, unsigned& sectors_per_cluster, unsigned& free_clusters, unsigned& bytes_per_sector) {
    sectors_per_cluster = free_clusters = bytes_per_sector = 0;
    const int index = drive_from_number(drive);
    if (index < 0) return DOS_BAD_DRIVE;
    const auto root = msdos_drive_root(index);
    struct statvfs info {};
    if (::statvfs(root.c_str(), &info) != 0) dos_critical_error(CRITICAL_GENERAL_FAILURE);
    const std::uint64_t free_bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    // The smallest cluster (up to 64 sectors, 32 KB) that counts the space in
    // at most FFFFh clusters; beyond that the figure stops at FFFFh clusters of
    // 32 KB, 2,147,450,880 bytes, as a 2 GB DOS drive showed.
    std::uint64_t sectors = 1;
    while (sectors < 64 && free_bytes / (sectors * BYTES_PER_SECTOR) > MAX_CLUSTERS) sectors *= 2;
    sectors_per_cluster = static_cast<unsigned>(sectors);
    free_clusters = static_cast<unsigned>(std::min(free_bytes / (sectors * BYTES_PER_SECTOR), MAX_CLUSTERS));
    bytes_per_sector = BYTES_PER_SECTOR;
    return DOS_OK;
}

std::optional<std::filesystem::path> dos_host_path(const std::string& dos_path) {
    DosPathParts parts;
    if (parse_dos_path(dos_path, parts) != DOS_OK || !msdos_drive_root_if_any(parts.drive)) {
        return std::nullopt;
    }
    DosTarget target;
    if (resolve_dos_target(dos_path, target) != DOS_OK) return std::nullopt;
    if (target.names_directory) return target.directory.host_path();
    const HostEntry* entry = target.entry();
    if (entry && entry->kind == EntryKind::Unusable) return std::nullopt;
    if (entry) {
        note_path_handed_out(*target.record, entry->host_name, entry->dos_name);
    } else if (target.new_host_name) {
        note_path_handed_out(*target.record, *target.new_host_name, target.name);
    }
    return target.host_path();
}

}  // namespace vk::host
