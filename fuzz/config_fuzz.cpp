// A configuration file of any bytes, loaded at start-up.
//
// The load itself: the ten words come from the file in order, a byte past
// its end reading as 0xFF; the first word that reads 0xFFFF ends the program
// with status 1 and the message on the console, after the words before it
// (and it) were taken; otherwise every setting is taken as stored and the
// file counts as loaded. No value is checked against a range.
//
// Then the whole program starts with that file and goes through the screens
// that use the settings (the main screen, the menus and their boxes and
// colours, the listings of both drives, the Options menu) and ends: whatever
// the file held, nothing may crash or trip a sanitizer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "config/config_file.h"
#include "fuzz_support.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "settings/globals.h"
#include "support/fake_console.h"
#include "support/state_probes.h"
#include "ui/colors.h"
#include "ui/keyboard.h"

namespace {

using namespace vk;

constexpr const char* DAMAGED_MESSAGE = "\n\nVESKAROT: Config file is in error, delete and recreate it\n";

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void write_config(const std::uint8_t* data, std::size_t size) {
    fuzz::write_bytes(fuzz::fuzz_directory() / "msdos" / CONFIG_FILE_NAME, data, size);
}

test::FakeConsole& fake_console() { return static_cast<test::FakeConsole&>(host::console()); }

void check_load(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint16_t, CONFIG_WORDS> words{};
    int damaged = -1;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const unsigned low = 2 * i < size ? data[2 * i] : 0xFF;
        const unsigned high = 2 * i + 1 < size ? data[2 * i + 1] : 0xFF;
        words[i] = static_cast<std::uint16_t>(low | high << 8);
        if (words[i] == 0xFFFF && damaged < 0) damaged = static_cast<int>(i);
    }
    bool ended = false;
    try {
        load_configuration();
    } catch (const host::ProgramExit& exit) {
        check(exit.status == 1);
        ended = true;
    }
    check(ended == (damaged >= 0));
    check(settings.config_loaded == !ended);
    check(fake_console().console_text == (ended ? DAMAGED_MESSAGE : ""));
    const std::uint16_t taken[CONFIG_WORDS] = {static_cast<std::uint16_t>(settings.msdos_drive),
                                               static_cast<std::uint16_t>(settings.coco_drive),
                                               colors.normal_text,
                                               colors.hi_text,
                                               colors.menu_item,
                                               colors.menu_selected,
                                               colors.border_normal,
                                               colors.border_selected,
                                               box_types.normal_box,
                                               box_types.selected_box};
    const int read = ended ? damaged + 1 : CONFIG_WORDS;
    for (int i = 0; i < read; ++i) check(taken[i] == words[static_cast<std::size_t>(i)]);
}

// A formatted COCO diskette holding one file, HELLO.BAS, of one byte.
void write_coco_image(const std::filesystem::path& path) {
    std::vector<std::uint8_t> image(35 * 18 * 256, 0xFF);
    const std::size_t gat = (17 * 18 + 1) * 256;
    const std::size_t entry = gat + 256;
    image[gat] = 0xC1;
    const char name[] = "HELLO   BAS";
    std::copy(name, name + 11, image.begin() + static_cast<long>(entry));
    image[entry + 11] = 0;  // BASIC program
    image[entry + 12] = 0;  // binary
    image[entry + 13] = 0;  // granule 0
    image[entry + 14] = 0;  // one byte in the last sector
    image[entry + 15] = 1;
    std::fill_n(image.begin() + static_cast<long>(entry + 16), 16, 0);
    fuzz::write_bytes(path, image.data(), image.size());
}

void run_program() {
    test::FakeConsole& console = fake_console();
    const auto keys = {// The listings of both sides and back.
                       int{'d'}, int{'c'}, KEY_ESC, int{'m'}, KEY_ESC, KEY_ESC,
                       // The Options menu and its configuration menu.
                       int{'o'}, int{'c'}, KEY_ESC, KEY_ESC,
                       // The Copy menu's COCO picker.
                       int{'c'}, int{'c'}, KEY_ESC, KEY_ESC,
                       // The end.
                       KEY_ESC, KEY_ENTER};
    for (int key : keys) console.push(key);
    try {
        program_main({});
    } catch (const test::ScriptExhausted&) {
        // A failure on the way used the keys otherwise; where they ran out
        // the run ends.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fresh_program_state();
    write_config(data, size);
    check_load(data, size);

    fuzz::fresh_program_state();
    write_config(data, size);
    write_coco_image(fuzz::fuzz_directory() / "coco.dsk");
    host::mount_drive(1, fuzz::fuzz_directory() / "coco.dsk");
    run_program();
    check(host::open_handle_count() == 0);
    return 0;
}
