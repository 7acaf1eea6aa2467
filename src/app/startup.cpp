#include "app/startup.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/program_state.h"
#include "browser/dir_load.h"
#include "browser/main_screen.h"
#include "cocodisk/diskette_parameters.h"
#include "config/config_file.h"
#include "errors/ending_signal.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/disk/disk_operation.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "settings/globals.h"
#include "ui/colors.h"
#include "ui/dos_helpers.h"
#include "ui/video.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk {

namespace {

const char* const WEEKDAYS[] = {"  Sunday", "  Monday", "  Tuesday", "Wednesday", " Thursday", "  Friday", " Saturday"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes the first character of word, upper-cased, as a drive number; -1 if
// it is not one of the drive letters.
int drive_from_word(const std::string& word) {
    if (word.empty()) return -1;
    char c = word[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (int i = 0; DRIVE_LETTERS[i] != '\0'; ++i) {
        if (DRIVE_LETTERS[i] == c) return i;
    }
    return -1;
}

// The five attributes that start-up gives defaults (normal_text keeps 0x07).
struct AttributeDefaults {
    std::uint16_t menu_item, menu_selected, border_normal, border_selected, hi_text;
};
constexpr AttributeDefaults MONOCHROME_DEFAULTS = {0x07, 0x70, 0x07, 0x07, 0x0F};
constexpr AttributeDefaults COLOUR_DEFAULTS = {0x0F, 0x20, 0x03, 0x02, 0x0E};

void apply_defaults(const AttributeDefaults& defaults) {
    colors.menu_item = defaults.menu_item;
    colors.menu_selected = defaults.menu_selected;
    colors.border_normal = defaults.border_normal;
    colors.border_selected = defaults.border_selected;
    colors.hi_text = defaults.hi_text;
}

void read_date_texts() {
    const DateTime now = read_date_time();
    settings.weekday_text = WEEKDAYS[now.weekday % 7];
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%s %2d, %04d", MONTHS[(now.month + 11) % 12], now.day, now.year);
    settings.date_text = buffer;
}

// The start-up failed before the primary loop could show anything: the one
// line goes to the console and the program ends.
int report_startup_failure() {
    std::string line = "\nVESKAROT: ";
    line += error_message(error_state.error_type, error_state.error_code, error_state.bad_char, error_state.bad_name);
    line += "\n";
    host::console_write(line);
    return 1;
}

int run(const std::vector<std::string>& args) {
    const CommandLine line = parse_command_line(args);
    if (!line.usage_error.empty()) {
        std::fprintf(stderr, "veskarot: %s\n%s", line.usage_error.c_str(), USAGE_TEXT);
        return 1;
    }
    if (line.show_help) {
        host::console_write(USAGE_TEXT);
        return 0;
    }
    if (line.show_version) {
        host::console_write(std::string("VESKAROT ") + PROGRAM_VERSION + "\n");
        return 0;
    }
    if (!line.words.empty()) {
        const int drive = drive_from_word(line.words[0]);
        if (drive < 0) {
            host::console_write("\nInvalid MSDOS drive specified on command line.\n");
            return 0;
        }
        settings.msdos_drive = drive;
    }
    if (line.words.size() > 1) {
        const int drive = drive_from_word(line.words[1]);
        if (drive < 0) {
            host::console_write("\nInvalid COCO drive specified on command line.\n");
            return 1;
        }
        settings.coco_drive = drive;
    }
    if (settings.coco_drive == settings.msdos_drive) {
        host::console_write("\nCOCO and MSDOS drives cannot be the same device.\n");
        return 0;
    }
    host::dos_select_drive(settings.msdos_drive);
    const std::string refusal = host::console().open();
    if (!refusal.empty()) {
        std::fprintf(stderr, "veskarot: %s\n", refusal.c_str());
        return 1;
    }
    try {
        if (app_init() < 0) host::dos_terminate(0);
    } catch (const AbortToMenu&) {
        return report_startup_failure();
    }
    draw_main_screen();
    // A write of the COCO diskette that a crash or a kill stopped part way
    // is undone now, and the message line says so. One that cannot be undone
    // yet (a read-only image) is told by the first operation on the
    // diskette, which meets the same journal.
    (void)host::settle_image_journal(settings.coco_drive);
    primary_loop();
    // Told to end by a signal: no farewell, the terminal is restored as the
    // console closes, and the status says which signal.
    if (ending_requested()) return ending_exit_status();
    screen_clear();
    host::console_write(std::string("\nThank you for using VESKAROT ") + PROGRAM_VERSION + ".\n");
    cursor_show();
    return 0;
}

}  // namespace

int app_init() {
    host::dos_get_version(settings.dos_major, settings.dos_minor);
    if (settings.dos_major < 2) {
        host::console_write("\nVESKAROT requires DOS 2.x or higher\n");
        return -1;
    }
    load_configuration();
    install_break_handlers();
    cursor_hide();
    prepare_coco_parameters();
    window_reset();
    if (settings.first_start) {
        settings.first_start = false;
        read_current_dir();
    }
    unsigned long bytes = static_cast<unsigned long>(host::dos_largest_free_paragraphs()) * 16UL;
    unsigned long records = bytes / 32UL;
    if (records > 9999) records = 9999;
    settings.files_max = static_cast<unsigned>(records);
    settings.store_bytes = static_cast<long>(settings.files_max) * 32L;
    read_date_texts();
    const auto colour = host::dos_getenv("COLOR");
    if (colour) {
        const char first = colour->empty() ? '\0' : (*colour)[0];
        settings.colour_enabled = first == 'Y' || first == 'y';
    } else {
        settings.colour_enabled = true;
    }
    if (!settings.config_loaded) apply_defaults(MONOCHROME_DEFAULTS);
    if (video_get_mode() == 7) {
        settings.colour_enabled = false;
    } else {
        video_set_mode(3);
        video_set_page(video_page);
        if (settings.colour_enabled && !settings.config_loaded) apply_defaults(COLOUR_DEFAULTS);
    }
    return 1;
}

int program_main(const std::vector<std::string>& args) {
    reset_program_state();
    host::set_rollback_notice([](const std::filesystem::path&) { show_message(undone_write_message(), hi_text()); });
    int status = 0;
    try {
        status = run(args);
    } catch (const host::ProgramExit& exit) {
        status = exit.status;
    }
    host::console().close();
    return status;
}

}  // namespace vk
