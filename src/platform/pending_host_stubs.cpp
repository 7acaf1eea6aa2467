// Temporary stand-ins for host services whose real versions are on their way.
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/drives.h"

namespace vk::host {

namespace {
DriveMount mounts[DRIVE_COUNT];
int default_drive = 0;
CriticalHandler critical_handler = nullptr;
}  // namespace

void dos_get_version(int& major, int& minor) { major = 5; minor = 0; }
void dos_get_date(int& year, int& month, int& day, int& weekday) {
    const std::tm t = clock().local_time();
    year = t.tm_year + 1900; month = t.tm_mon + 1; day = t.tm_mday; weekday = t.tm_wday;
}
void dos_get_time(int& hour, int& minute, int& second, int& hundredths) {
    const std::tm t = clock().local_time();
    hour = t.tm_hour; minute = t.tm_min; second = t.tm_sec; hundredths = clock().hundredths();
}
std::optional<std::string> dos_getenv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}
unsigned dos_largest_free_paragraphs() { return 512u * 1024u / 16u; }
void dos_set_break_handler(BreakHandler) {}
void dos_set_critical_handler(CriticalHandler h) { critical_handler = h; }
void dos_critical_error(int code) { critical_handler(code); std::abort(); }
void dos_terminate(int status) { throw ProgramExit{status}; }
int dos_select_drive(int drive) { default_drive = drive; return 0; }
int dos_current_drive() { return default_drive; }
int dos_get_current_directory(int, std::string& path) { path.clear(); return 0; }

void reset_drives(const std::filesystem::path& start_dir) {
    for (DriveMount& m : mounts) m = DriveMount{};
    mounts[0] = DriveMount{DriveKind::Directory, start_dir};
}
void mount_drive(int drive, const std::filesystem::path& path) {
    mounts[drive] = DriveMount{std::filesystem::is_directory(path) ? DriveKind::Directory : DriveKind::Image, path};
}
const DriveMount& drive_mount(int drive) { return mounts[drive]; }
std::string parse_drive_option(const std::string& text, int& drive, std::string& path) {
    if (text.size() < 3 || text[1] != '=') return "bad --drive";
    drive = (text[0] | 0x20) - 'a';
    if (drive < 0 || drive > 8) return "bad drive letter";
    path = text.substr(2);
    return "";
}

}  // namespace vk::host

namespace vk::host {
void reset_dos_services() { default_drive = 0; critical_handler = nullptr; }
}  // namespace vk::host
