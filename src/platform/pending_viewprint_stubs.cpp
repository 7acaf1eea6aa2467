// Temporary stand-ins for the DOS file and printer services the view and the
// print use, until the host DOS services land: files open for reading only,
// the printer appends to the file VESKAROT_PRN names.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/dos.h"
#include "platform/drives.h"

namespace vk::host {

namespace {

std::map<int, std::FILE*> open_files;
int next_handle = 5;

// The host file a DOS path "X:\NAME" names, matched without regard to case.
std::optional<std::filesystem::path> resolve(const std::string& path) {
    if (path.size() < 3 || path[1] != ':') return std::nullopt;
    const int drive = (path[0] | 0x20) - 'a';
    if (drive < 0 || drive >= DRIVE_COUNT) return std::nullopt;
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind != DriveKind::Directory) return std::nullopt;
    std::filesystem::path at = mount.path;
    std::string rest = path.substr(2);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        bool found = false;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(at, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.size() != part.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size(); ++i) {
                if ((name[i] | 0x20) != (part[i] | 0x20)) same = false;
            }
            if (same) { at = entry.path(); found = true; break; }
        }
        if (!found) return std::nullopt;
    }
    return at;
}

}  // namespace

int dos_open(const std::string& path, OpenMode, int& handle) {
    const std::optional<std::filesystem::path> host_path = resolve(path);
    if (!host_path || std::filesystem::is_directory(*host_path)) return 2;
    std::FILE* f = std::fopen(host_path->c_str(), "rb");
    if (f == nullptr) return 5;
    handle = next_handle++;
    open_files[handle] = f;
    return 0;
}

int dos_close(int handle) {
    const auto it = open_files.find(handle);
    if (it == open_files.end()) return 6;
    std::fclose(it->second);
    open_files.erase(it);
    return 0;
}

int dos_read(int handle, void* buffer, unsigned count, unsigned& got) {
    const auto it = open_files.find(handle);
    if (it == open_files.end()) return 6;
    got = static_cast<unsigned>(std::fread(buffer, 1, count, it->second));
    return 0;
}

int open_handle_count() { return static_cast<int>(open_files.size()); }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

DosFile::~DosFile() { close(); }

int DosFile::close() {
    if (handle_ < 0) return 0;
    const int status = dos_close(handle_);
    handle_ = -1;
    return status;
}

void dos_printer_write(const void* data, unsigned count) {
    const char* target = std::getenv("VESKAROT_PRN");
    if (target == nullptr) dos_critical_error(10);
    std::FILE* f = std::fopen(target, "ab");
    if (f == nullptr) dos_critical_error(10);
    const auto* bytes = static_cast<const char*>(data);
    for (unsigned i = 0; i < count; ++i) {
        if (bytes[i] == '\n') std::fputc('\r', f);
        std::fputc(bytes[i], f);
    }
    std::fclose(f);
}

void dos_printer_close() {}

}  // namespace vk::host
