#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"
#include "settings/globals.h"
#include "support/coco_disk.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "support/tmpfs_mount.h"
#include "support/transfer_scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

// The settings MS-DOS A, COCO B, the monochrome attributes and box types 0
// and 1, ten little-endian words.
const std::string EXAMPLE_FILE(
    "\x00\x00\x01\x00\x07\x00\x0F\x00\x07\x00\x70\x00\x07\x00\x07\x00"
    "\x00\x00\x01\x00",
    20);

// Drives C and D, six different attributes, box types 2 and 4.
const std::string OTHER_FILE(
    "\x02\x00\x03\x00\x17\x00\x1E\x00\x31\x00\x4F\x00\x05\x00\x06\x00"
    "\x02\x00\x04\x00",
    20);

// Options, Config, Save.
void press_save(Scenario& s) { s.press('o').press('c').press('s'); }

TEST(ConfigFile, ExampleLoadsAndSavesTheSameTwentyBytes) {
    Scenario s;
    s.write_msdos_file(CONFIG_FILE_NAME, EXAMPLE_FILE);
    press_save(s);
    s.run_until_idle();
    EXPECT_TRUE(settings.config_loaded);
    EXPECT_EQ(settings.msdos_drive, 0);
    EXPECT_EQ(settings.coco_drive, 1);
    EXPECT_EQ(colors.normal_text, 0x07);
    EXPECT_EQ(colors.hi_text, 0x0F);  // not the colour default 0x0E
    EXPECT_EQ(colors.menu_item, 0x07);
    EXPECT_EQ(colors.menu_selected, 0x70);
    EXPECT_EQ(colors.border_normal, 0x07);
    EXPECT_EQ(colors.border_selected, 0x07);
    EXPECT_EQ(box_types.normal_box, 0);
    EXPECT_EQ(box_types.selected_box, 1);
    EXPECT_EQ(s.message(), " VESKAROT configuration saved");
    EXPECT_EQ(s.attr(24, 1), normal_text());
    EXPECT_EQ(s.read_msdos_file(CONFIG_FILE_NAME), EXAMPLE_FILE);
}

TEST(ConfigFile, EverySettingGoesToItsOwnWord) {
    Scenario s;
    s.mount('C', s.msdos);
    s.write_msdos_file(CONFIG_FILE_NAME, OTHER_FILE);
    press_save(s);
    s.run_until_idle({"a", "b"});
    EXPECT_EQ(settings.msdos_drive, 2);  // the file's drives replace the command line's
    EXPECT_EQ(settings.coco_drive, 3);
    EXPECT_EQ(colors.normal_text, 0x17);
    EXPECT_EQ(colors.hi_text, 0x1E);
    EXPECT_EQ(colors.menu_item, 0x31);
    EXPECT_EQ(colors.menu_selected, 0x4F);
    EXPECT_EQ(colors.border_normal, 0x05);
    EXPECT_EQ(colors.border_selected, 0x06);
    EXPECT_EQ(box_types.normal_box, 2);
    EXPECT_EQ(box_types.selected_box, 4);
    EXPECT_EQ(s.text(17, 65, 14), "MSDOS Drive: C");
    EXPECT_EQ(s.text(19, 65, 14), "COCO  Drive: D");
    EXPECT_EQ(s.read_msdos_file(CONFIG_FILE_NAME), OTHER_FILE);
}

TEST(ConfigFile, WithoutAFileTheDefaultsStayAndSaveWritesThem) {
    Scenario s;
    s.mount('C', s.msdos);
    press_save(s);
    s.run_until_idle({"c", "e"});
    EXPECT_FALSE(settings.config_loaded);
    EXPECT_EQ(colors.hi_text, 0x0E);  // the colour defaults were applied
    EXPECT_EQ(s.read_msdos_file(CONFIG_FILE_NAME),
              std::string("\x02\x00\x04\x00\x07\x00\x0E\x00\x0F\x00\x20\x00\x03\x00\x02\x00"
                          "\x00\x00\x01\x00",
                          20));
}

// In a directory of thousands of files the file is found in any case, and
// neither finding it nor missing it reads the directory whole (a reading
// names every file and looks at each): only the names are scanned.
TEST(ConfigFile, FoundInAnyCaseInABigDirectoryWithoutReadingItWhole) {
    const struct {
        const char* host_name;  // nullptr: no configuration file
        bool loaded;
    } cases[] = {
        {"VESKAROT.CFG", true},      {"veskarot.cfg", true},
        {"Veskarot.Cfg", true},      {"v\u00e9skarot.cfg", true},  // e acute upper-cases to E
        {"veskarot.cfg.old", false}, {nullptr, false},
    };
    for (const auto& c : cases) {
        Scenario s;
        for (int i = 1; i <= 1000; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%07d.DAT", i);
            s.write_msdos_file(name, "");
        }
        if (c.host_name != nullptr) s.write_msdos_file(c.host_name, OTHER_FILE);
        s.quit();
        s.run();
        const std::string label = c.host_name != nullptr ? c.host_name : "(none)";
        EXPECT_EQ(settings.config_loaded, c.loaded) << label;
        EXPECT_EQ(colors.hi_text, c.loaded ? 0x1E : 0x0E) << label;
        EXPECT_EQ(host::dos_state.directory_reads, 0) << label;
    }
}

TEST(ConfigFile, ADriveThatIsNotReadyCountsAsNoFile) {
    Scenario s;
    s.quit();
    EXPECT_EQ(s.run({"c", "b"}), 0);  // nothing mounted on C:
    EXPECT_FALSE(settings.config_loaded);
    EXPECT_EQ(s.console.console_text, "\nThank you for using VESKAROT V2.10.\n");
}

TEST(ConfigFile, BothDrivesTheSameAreTakenAsStored) {
    Scenario s;
    std::string same = EXAMPLE_FILE;
    same[2] = 0;  // COCO drive A like the MS-DOS drive
    s.write_msdos_file(CONFIG_FILE_NAME, same);
    s.run_until_idle();
    EXPECT_EQ(settings.msdos_drive, 0);
    EXPECT_EQ(settings.coco_drive, 0);
    EXPECT_EQ(s.text(19, 65, 14), "COCO  Drive: A");
}

struct DamagedCase {
    const char* what;
    std::string bytes;
};

TEST(ConfigFile, ShortOrMarkedFilesEndTheProgramWithStatusOne) {
    std::string marked = EXAMPLE_FILE;
    marked[8] = '\xFF';  // menu_item stored as 0xFFFF
    marked[9] = '\xFF';
    const DamagedCase cases[] = {
        {"empty", ""},
        {"18 bytes", EXAMPLE_FILE.substr(0, 18)},
        {"2 bytes", EXAMPLE_FILE.substr(0, 2)},
        {"a stored 0xFFFF", marked},
    };
    for (const DamagedCase& c : cases) {
        Scenario s;
        s.write_msdos_file(CONFIG_FILE_NAME, c.bytes);
        EXPECT_EQ(s.run(), 1) << c.what;
        EXPECT_EQ(s.console.console_text, "\n\nVESKAROT: Config file is in error, delete and recreate it\n") << c.what;
        EXPECT_EQ(host::open_handle_count(), 0) << c.what;
    }
}

TEST(ConfigFile, NineteenBytesLoadWithTheMissingByteAsFF) {
    Scenario s;
    s.write_msdos_file(CONFIG_FILE_NAME, EXAMPLE_FILE.substr(0, 19));
    s.run_until_idle();
    EXPECT_TRUE(settings.config_loaded);
    EXPECT_EQ(box_types.normal_box, 0);
    EXPECT_EQ(box_types.selected_box, 0xFF01);
}

TEST(ConfigFile, BytesAfterTheTwentiethAreIgnored) {
    Scenario s;
    s.write_msdos_file(CONFIG_FILE_NAME, OTHER_FILE + '\xFF');
    s.mount('C', s.msdos);
    s.run_until_idle();
    EXPECT_TRUE(settings.config_loaded);
    EXPECT_EQ(box_types.selected_box, 4);
    EXPECT_EQ(settings.msdos_drive, 2);
}

TEST(ConfigFile, SaveThatCannotCreateTheFileSaysSo) {
    Scenario s;
    std::filesystem::create_directory(s.msdos / CONFIG_FILE_NAME);  // in the way
    press_save(s);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Veskarot Options - Unable to open output file while saving config file");
    EXPECT_EQ(s.attr(24, 1), hi_text());
    EXPECT_EQ(host::open_handle_count(), 0);
}

// Fills the file system holding dir with the file FILL, to its last byte.
void fill_up(const std::filesystem::path& dir) {
    std::ofstream fill(dir / "FILL", std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) fill.flush();
}

// A: is a small file system with no byte left: the save fails and the old
// file is as it was, so the next start still reads it; no other file is
// left behind.
TEST(ConfigFile, ASaveOntoAFullFileSystemKeepsTheOldFile) {
    Scenario s;
    TmpfsMount small("64k", s.msdos);
    REQUIRE_TMPFS(small);
    // Two bytes more than the save writes, so the old file and a new one differ.
    const std::string old_file = EXAMPLE_FILE + "xy";
    write_file(small.path() / CONFIG_FILE_NAME, Bytes(old_file.begin(), old_file.end()));
    fill_up(small.path());
    press_save(s);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Veskarot Options - Output disk is full while saving config file");
    EXPECT_EQ(host::open_handle_count(), 0);
    EXPECT_EQ(read_file(small.path() / CONFIG_FILE_NAME), Bytes(old_file.begin(), old_file.end()));
    EXPECT_EQ(host_files(small.path()), (std::vector<std::string>{"FILL", CONFIG_FILE_NAME}));
}

}  // namespace
}  // namespace vk::test
