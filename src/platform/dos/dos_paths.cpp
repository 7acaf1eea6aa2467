#include "platform/dos/dos_paths.h"

#include <string_view>
#include <system_error>

#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_dot_name(const std::string& part) { return part == "." || part == ".."; }

// DOS reads a name whose only period ends it as the name without an
// extension: "README." is README.
std::string without_empty_extension(std::string_view part) {
    if (part.size() > 1 && part.back() == '.' && part.find('.') == part.size() - 1) {
        part.remove_suffix(1);
    }
    return std::string(part);
}

// The canonical root of an MS-DOS drive, looked up once per operation like
// the directories' contents (dos_dir_record.h).
std::optional<std::filesystem::path> existing_root(int drive, const DriveMount& mount) {
    KnownRoot& known = dos_state.known_roots[static_cast<std::size_t>(drive)];
    if (dos_state.operation != 0 && known.operation == dos_state.operation && known.mount_path == mount.path) {
        return known.root;
    }
    std::error_code ec;
    auto root = std::filesystem::canonical(mount.path, ec);
    if (ec || !std::filesystem::is_directory(root, ec)) return std::nullopt;
    known = KnownRoot{dos_state.operation, mount.path, root};
    return root;
}

// Enters the current directory of the drive again, checking each level: the
// host may have removed a directory or replaced it by a link since.
int enter_current_directory(DosLocation& location) {
    for (const std::string& host_name : dos_state.current_dirs[static_cast<std::size_t>(location.drive)]) {
        struct stat info {};
        if (host_entry_kind(location.host_path() / host_name, location.root, info) != EntryKind::Directory) {
            return DOS_PATH_NOT_FOUND;
        }
        location.components.push_back(host_name);
    }
    return DOS_OK;
}

}  // namespace

std::filesystem::path DosLocation::host_path() const {
    std::filesystem::path path = root;
    for (const std::string& component : components) path /= component;
    return path;
}

std::filesystem::path DosTarget::host_path() const {
    // "..", "." or no component: the directory itself, never a name below it.
    if (names_directory) return directory.host_path();
    if (found) return directory.host_path() / found->host_name;
    return directory.host_path() / (new_host_name ? *new_host_name : dos_name_to_host(name));
}

int parse_dos_path(const std::string& text, DosPathParts& path) {
    path = DosPathParts{};
    path.drive = dos_state.default_drive;
    std::string_view rest(text);
    if (rest.size() >= 2 && rest[1] == ':') {
        const char letter = dos_upper(std::string(1, rest[0]))[0];
        if (letter < 'A' || letter >= 'A' + DRIVE_COUNT) return DOS_PATH_NOT_FOUND;
        path.drive = letter - 'A';
        rest.remove_prefix(2);
    }
    if (!rest.empty() && is_separator(rest.front())) {
        path.absolute = true;
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        std::size_t end = 0;
        while (end < rest.size() && !is_separator(rest[end])) ++end;
        if (end == 0) return DOS_PATH_NOT_FOUND;
        path.parts.push_back(without_empty_extension(rest.substr(0, end)));
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return DOS_OK;
}

std::filesystem::path msdos_drive_root(int drive) {
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind == DriveKind::Image) dos_critical_error(CRITICAL_GENERAL_FAILURE);
    if (mount.kind == DriveKind::Empty) dos_critical_error(CRITICAL_NOT_READY);
    auto root = existing_root(drive, mount);
    if (!root) dos_critical_error(CRITICAL_NOT_READY);  // the medium is gone
    return *root;
}

std::optional<std::filesystem::path> msdos_drive_root_if_any(int drive) {
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind != DriveKind::Directory) return std::nullopt;
    return existing_root(drive, mount);
}

int resolve_directory_parts(const DosPathParts& path, std::size_t count, DosLocation& location) {
    location = DosLocation{};
    location.drive = path.drive;
    location.root = msdos_drive_root(path.drive);
    if (!path.absolute) {
        if (int error = enter_current_directory(location)) return error;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& part = path.parts[i];
        if (part == ".") continue;
        if (part == "..") {
            if (!location.components.empty()) location.components.pop_back();
            continue;
        }
        const auto dir = location.host_path();
        DirectoryRecord* record = nullptr;
        if (int error = known_directory(dir, record)) return error;
        const std::string* host_name = host_name_named(*record, part);
        if (!host_name) return DOS_PATH_NOT_FOUND;
        HostEntry entry;
        entry.host_name = *host_name;
        learn_entry(dir, location.root, entry);
        if (entry.kind != EntryKind::Directory) return DOS_PATH_NOT_FOUND;
        location.components.push_back(entry.host_name);
    }
    return DOS_OK;
}

int resolve_dos_directory(const std::string& dos_path, DosLocation& location) {
    DosPathParts path;
    if (int error = parse_dos_path(dos_path, path)) return error;
    return resolve_directory_parts(path, path.parts.size(), location);
}

int resolve_dos_target(const std::string& dos_path, DosTarget& target) {
    target = DosTarget{};
    DosPathParts path;
    if (int error = parse_dos_path(dos_path, path)) return error;
    if (path.parts.empty() || is_dot_name(path.parts.back())) {
        target.names_directory = true;
        if (!path.parts.empty()) target.name = path.parts.back();
        return resolve_directory_parts(path, path.parts.size(), target.directory);
    }
    if (int error = resolve_directory_parts(path, path.parts.size() - 1, target.directory)) return error;
    target.name = path.parts.back();
    const DosLocation& dir = target.directory;
    const auto host_dir = dir.host_path();
    if (int error = known_directory(host_dir, target.record)) return error;
    if (const std::string* host_name = host_name_named(*target.record, target.name)) {
        HostEntry entry;
        entry.host_name = *host_name;
        entry.dos_name = dos_name_given(*target.record, *host_name);
        if (learn_entry(host_dir, dir.root, entry)) {
            target.found = std::move(entry);
            return DOS_OK;
        }
        // Gone behind the program's back since the directory was read.
        note_entry_removed(*target.record, *host_name);
    }
    target.new_host_name = new_host_name(*target.record, target.name);
    return DOS_OK;
}

int resolve_dos_existing(const std::string& dos_path, DosTarget& target) {
    DosPathParts path;
    if (int error = parse_dos_path(dos_path, path)) return error;
    if (path.parts.empty() || is_dot_name(path.parts.back())) return resolve_dos_target(dos_path, target);
    target = DosTarget{};
    if (int error = resolve_directory_parts(path, path.parts.size() - 1, target.directory)) return error;
    target.name = path.parts.back();
    const auto host_dir = target.directory.host_path();
    std::string host_name;
    switch (quick_lookup(host_dir, target.name, host_name)) {
    case QuickLookup::Undecided: return resolve_dos_target(dos_path, target);
    case QuickLookup::NotFound: return DOS_OK;
    case QuickLookup::Found: break;
    }
    HostEntry entry;
    entry.host_name = host_name;
    entry.dos_name = dos_upper(target.name);
    if (learn_entry(host_dir, target.directory.root, entry)) target.found = std::move(entry);
    return DOS_OK;
}

std::string dos_directory_text(const DosLocation& location) {
    std::string text;
    DosLocation parent{location.drive, location.root, {}};
    for (const std::string& host_name : location.components) {
        std::string dos_name;
        DirectoryRecord* record = nullptr;
        if (known_directory(parent.host_path(), record) == DOS_OK) {
            dos_name = dos_name_given(*record, host_name);
        }
        if (dos_name.empty()) dos_name = assign_dos_names({host_name}).front();
        if (!text.empty()) text += '\\';
        text += dos_name;
        parent.components.push_back(host_name);
    }
    return text;
}

}  // namespace vk::host
