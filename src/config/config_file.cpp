#include "config/config_file.h"

#include <array>
#include <cstdint>

#include "errors/critical_error.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/video.h"
#include "ui/zones.h"

namespace vk {

namespace {

// A word that reads as 0xFFFF marks a damaged file: both of its bytes lay
// beyond the end, or it was stored so.
constexpr std::uint16_t DAMAGED_WORD = 0xFFFF;
// What a byte beyond the end of the file reads as.
constexpr std::uint8_t MISSING_BYTE = 0xFF;

// One setting of the file: a drive number or a 16-bit attribute or box type.
struct Setting {
    int* drive;
    std::uint16_t* word;
};

// The settings in file order.
std::array<Setting, CONFIG_WORDS> file_settings() {
    return {{
        {&settings.msdos_drive, nullptr},
        {&settings.coco_drive, nullptr},
        {nullptr, &colors.normal_text},
        {nullptr, &colors.hi_text},
        {nullptr, &colors.menu_item},
        {nullptr, &colors.menu_selected},
        {nullptr, &colors.border_normal},
        {nullptr, &colors.border_selected},
        {nullptr, &box_types.normal_box},
        {nullptr, &box_types.selected_box},
    }};
}

std::uint16_t setting_value(const Setting& setting) {
    if (setting.drive != nullptr) return static_cast<std::uint16_t>(*setting.drive & 0xFFFF);
    return *setting.word;
}

// Drive numbers are 16-bit signed, the other settings unsigned.
void set_setting(const Setting& setting, std::uint16_t value) {
    if (setting.drive != nullptr) {
        *setting.drive = static_cast<std::int16_t>(value);
    } else {
        *setting.word = value;
    }
}

// Thrown by the critical-error handler that reading the file installs.
struct ConfigUnreadable {};

[[noreturn]] void config_unreadable(int) { throw ConfigUnreadable{}; }

// Reads the file's first CONFIG_FILE_BYTES bytes, a byte beyond its end as
// MISSING_BYTE. False when the file cannot be opened or read: missing, or on
// a drive that is not ready, which at start-up has no error report to go to.
bool read_config_bytes(std::array<std::uint8_t, CONFIG_FILE_BYTES>& bytes) {
    bytes.fill(MISSING_BYTE);
    bool read = false;
    host::dos_set_critical_handler(config_unreadable);
    try {
        int handle = -1;
        if (host::dos_open(CONFIG_FILE_NAME, host::OpenMode::Read, handle) == 0) {
            host::DosFile file(handle);
            for (unsigned total = 0, got = 0; total < CONFIG_FILE_BYTES; total += got) {
                const unsigned wanted = CONFIG_FILE_BYTES - total;
                if (host::dos_read(file.handle(), bytes.data() + total, wanted, got) != 0 || got == 0) break;
            }
            file.close();
            read = true;
        }
    } catch (const ConfigUnreadable&) {
        bytes.fill(MISSING_BYTE);
        read = false;
    }
    host::dos_set_critical_handler(critical_error_handler);
    return read;
}

}  // namespace

void load_configuration() {
    std::array<std::uint8_t, CONFIG_FILE_BYTES> bytes{};
    if (!read_config_bytes(bytes)) return;
    std::size_t at = 0;
    for (const Setting& setting : file_settings()) {
        const auto value = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        set_setting(setting, value);
        if (value == DAMAGED_WORD) {
            host::console_write("\n\nVESKAROT: Config file is in error, delete and recreate it\n");
            host::dos_terminate(1);
        }
    }
    settings.config_loaded = true;
}

// The settings go to a temporary file in the same directory, which takes the
// place of the old file only once it is whole: a save that fails leaves the
// old file as it was, and the next start still reads it.
void save_configuration() {
    host::DosTemporaryFile file;
    if (file.create("") != 0) raise_program_error(PH_SAVING_CONFIG, PE_CANNOT_CREATE);
    std::array<std::uint8_t, CONFIG_FILE_BYTES> bytes{};
    std::size_t at = 0;
    for (const Setting& setting : file_settings()) {
        const std::uint16_t value = setting_value(setting);
        bytes[at++] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at++] = static_cast<std::uint8_t>(value >> 8);
    }
    unsigned written = 0;
    const int status = host::dos_write(file.handle(), bytes.data(), CONFIG_FILE_BYTES, written);
    if (status != 0 || written != CONFIG_FILE_BYTES) {
        raise_program_error(PH_SAVING_CONFIG, PE_DISK_FULL);
    }
    if (file.close() != 0) raise_program_error(PH_SAVING_CONFIG, PE_DISK_FULL);
    // A file that may not be rewritten is refused as its create would be.
    if (file.replace(CONFIG_FILE_NAME) != 0) raise_program_error(PH_SAVING_CONFIG, PE_CANNOT_CREATE);
    message_line_clear();
    video_put_string("VESKAROT configuration saved", normal_text(), video_page);
}

}  // namespace vk
