// Temporary stand-ins for host services whose real versions are on their way.
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/bios_video.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/drives.h"

namespace vk::host {

namespace {
Console* installed_console = nullptr;
Clock* installed_clock = nullptr;
DriveMount mounts[DRIVE_COUNT];
int default_drive = 0;
CriticalHandler critical_handler = nullptr;
}  // namespace

void install_console(Console* c) { installed_console = c; }
Console& console() { return *installed_console; }
int keyboard_read() {
    console().present(text_screen());
    return console().read_key();
}
bool keyboard_waiting() {
    console().present(text_screen());
    return console().key_waiting();
}
void console_write(const std::string& text) { console().write_console(text); }
void console_beep() { console().beep(); }

void install_clock(Clock* c) { installed_clock = c; }
Clock& clock() { return *installed_clock; }

void bios_set_cursor(int row, int col, int) {
    text_screen().cursor_row = row;
    text_screen().cursor_col = col;
}
void bios_get_cursor(int, int& row, int& col) {
    row = text_screen().cursor_row;
    col = text_screen().cursor_col;
}
void bios_set_cursor_shape(std::uint8_t start, std::uint8_t end) {
    text_screen().cursor_start = start;
    text_screen().cursor_end = end;
}
void bios_write_char_attr(std::uint8_t ch, std::uint8_t attr, int count, int) {
    TextScreen& s = text_screen();
    int row = s.cursor_row;
    int col = s.cursor_col;
    for (int i = 0; i < count && row < SCREEN_ROWS; ++i) {
        s.char_at(row, col) = ch;
        s.attr_at(row, col) = attr;
        if (++col >= SCREEN_COLS) { col = 0; ++row; }
    }
}
void bios_read_char_attr(int, std::uint8_t& ch, std::uint8_t& attr) {
    ch = text_screen().char_at(text_screen().cursor_row, text_screen().cursor_col);
    attr = text_screen().attr_at(text_screen().cursor_row, text_screen().cursor_col);
}
void bios_scroll_up(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
    TextScreen& s = text_screen();
    const int height = bottom - top + 1;
    if (lines == 0 || lines >= height) lines = height;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const int from = r + lines;
            if (from <= bottom) {
                s.char_at(r, c) = s.char_at(from, c);
                s.attr_at(r, c) = s.attr_at(from, c);
            } else {
                s.char_at(r, c) = ' ';
                s.attr_at(r, c) = attr;
            }
        }
    }
}
void bios_scroll_down(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
    TextScreen& s = text_screen();
    const int height = bottom - top + 1;
    if (lines == 0 || lines >= height) lines = height;
    for (int r = bottom; r >= top; --r) {
        for (int c = left; c <= right; ++c) {
            const int from = r - lines;
            if (from >= top) {
                s.char_at(r, c) = s.char_at(from, c);
                s.attr_at(r, c) = s.attr_at(from, c);
            } else {
                s.char_at(r, c) = ' ';
                s.attr_at(r, c) = attr;
            }
        }
    }
}
int bios_get_video_mode() { return console().has_colour() ? text_screen().video_mode : 7; }
void bios_set_video_mode(int mode) {
    text_screen().video_mode = mode;
    text_screen_reset();
}
void bios_set_active_page(int page) { text_screen().active_page = page; }
void dos_console_echo(std::uint8_t ch) {
    TextScreen& s = text_screen();
    if (ch == 7) { console_beep(); return; }
    if (ch == 8) { if (s.cursor_col > 0) --s.cursor_col; return; }
    s.char_at(s.cursor_row, s.cursor_col) = ch;
    if (s.cursor_col < 79) ++s.cursor_col;
}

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
