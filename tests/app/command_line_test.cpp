#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/disk/drives.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

struct CommandCase {
    std::vector<std::string> args;
    int status;
    const char* console;  // what the DOS console shows before the screen starts
};

TEST(CommandLine, DriveWordsAndTheirRefusals) {
    const CommandCase cases[] = {
        {{"J"}, 0, "\nInvalid MSDOS drive specified on command line.\n"},
        {{"1", "Z"}, 0, "\nInvalid MSDOS drive specified on command line.\n"},
        {{"a", "J"}, 1, "\nInvalid COCO drive specified on command line.\n"},
        {{"A", "A"}, 0, "\nCOCO and MSDOS drives cannot be the same device.\n"},
        {{"b"}, 0, "\nCOCO and MSDOS drives cannot be the same device.\n"},
        {{"b:", "Apple"}, 0, ""},
    };
    for (const CommandCase& c : cases) {
        Scenario s;
        if (c.console[0] == '\0') s.quit();
        EXPECT_EQ(s.run(c.args), c.status) << c.args[0];
        const std::string text = s.console.console_text;
        if (c.console[0] == '\0') {
            EXPECT_EQ(text, "\nThank you for using VESKAROT V2.10.\n");
        } else {
            EXPECT_EQ(text, c.console) << c.args[0];
            EXPECT_FALSE(s.console.is_open());
        }
    }
}

TEST(CommandLine, WordsSetTheDrivesShownInTheStatusPanel) {
    Scenario s;
    s.run_until_idle({"c:", "D"});
    EXPECT_EQ(s.text(17, 65, 14), "MSDOS Drive: C");
    EXPECT_EQ(s.text(19, 65, 14), "COCO  Drive: D");
}

TEST(CommandLine, OptionsHelpVersionAndBadDrives) {
    {
        Scenario s;
        EXPECT_EQ(s.run({"--version"}), 0);
        EXPECT_EQ(s.console.console_text, "VESKAROT V2.10\n");
    }
    {
        Scenario s;
        EXPECT_EQ(s.run({"--help"}), 0);
        EXPECT_NE(s.console.console_text.find("--drive L=PATH"), std::string::npos);
    }
    const std::vector<std::vector<std::string>> refused = {
        {"--drive", "J=/tmp"}, {"--drive", "B="}, {"--drive"}, {"--frobnicate"}, {"--drive", "B=hd.vhd:256"},
    };
    for (const auto& args : refused) {
        Scenario s;
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.run(args), 1) << args.back();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("usage: veskarot"), std::string::npos) << args.back();
        EXPECT_FALSE(s.console.is_open());
    }
}

TEST(CommandLine, ADriveOfAnHdbDosImage) {
    TempDir dir;
    host::reset_drives(dir.path());
    const CommandLine line = parse_command_line(
        {"--drive", "B=" + (dir.path() / "hd.vhd:3").string(), "--drive=C=" + (dir.path() / "hd.vhd:0+0x10").string()});
    EXPECT_EQ(line.usage_error, "");
    EXPECT_EQ(host::drive_mount(1).path, dir.path() / "hd.vhd");
    EXPECT_EQ(host::drive_mount(1).hdb_drive, 3);
    EXPECT_EQ(host::drive_mount(2).hdb_drive, 0);
    EXPECT_EQ(host::drive_mount(2).offset_sectors, 16);
    EXPECT_EQ(parse_command_line({"--drive", "B=hd.vhd:300"}).usage_error,
              "--drive B=hd.vhd:300: the HDB-DOS drive must be 0 to 255");
    host::reset_drives(dir.path());
}

TEST(CommandLine, ConsoleRefusalIsOneLineAndStatusOne) {
    Scenario s;
    s.console.refusal = "the terminal is smaller than 80 x 25";
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "veskarot: the terminal is smaller than 80 x 25\n");
    EXPECT_EQ(s.console.presents, 0);
}

}  // namespace
}  // namespace vk::test
