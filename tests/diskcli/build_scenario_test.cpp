// What a build does with a CoCo disk, step by step as a Makefile would:
// format, put a binary and a BASIC loader, list the directory, get the
// files back and check the disk. The image is then what imgtool and the
// full-screen program see.
#include <gtest/gtest.h>

#include "support/browser_screen.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* LOADER = "10 PCLEAR 1:LOADM\"GAME\"\n20 EXEC\n";

TEST(BuildScenario, FormatPutDirGetAndCheckAsAMakefileDoes) {
    const TempDir dir;
    const fs::path image = dir.path() / "game.dsk";
    const Bytes game = test_pattern(5000, 3);
    write_file(dir.path() / "game.bin", game);
    write_file(dir.path() / "loader.bas", Bytes(LOADER, LOADER + std::string_view(LOADER).size()));

    EXPECT_EQ(run_disk({"format", image.string()}).status, 0);
    const DiskRun put_game = run_disk({"put", image.string(), (dir.path() / "game.bin").string()});
    EXPECT_EQ(put_game.status, 0) << put_game.err;
    const DiskRun put_loader = run_disk({"put", image.string(), (dir.path() / "loader.bas").string(), "--tokenize"});
    EXPECT_EQ(put_loader.status, 0) << put_loader.err;

    const DiskRun dir_run = run_disk({"dir", image.string()});
    EXPECT_EQ(dir_run.status, 0);
    EXPECT_EQ(lines_of(dir_run.out), (std::vector<std::string>{
                                         "GAME.BIN     2 M/L Pgm      B   3     5000",
                                         "LOADER.BAS   0 Basic Pgm    B   1       28",
                                         "64 grans free, 147456 bytes",
                                     }));

    const fs::path back = dir.path() / "back";
    fs::create_directory(back);
    const DiskRun get = run_disk({"get", image.string(), "*.*", back.string()});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(read_file(back / "GAME.BIN"), game);
    EXPECT_EQ(run_disk({"list", image.string(), "LOADER.BAS"}).out, LOADER);

    const DiskRun check = run_disk({"check", image.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");

    // imgtool's reading is checked where it is installed (and must be where
    // every tool is required).
    if (tool_side_runs(!imgtool_path().empty(), "imgtool (Debian's mame-tools)")) {
        long bytes_free = 0;
        const auto entries = imgtool_dir(image, bytes_free);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, "GAME.BIN");
        EXPECT_EQ(entries[0].size, 5000);
        EXPECT_EQ(entries[1].name, "LOADER.BAS");
        EXPECT_EQ(entries[1].type, "0");
        EXPECT_EQ(entries[1].ascii, "B");
        EXPECT_EQ(bytes_free, 64L * 2304);
        EXPECT_EQ(imgtool_get(image, "LOADER.BAS"), read_file(back / "LOADER.BAS"));
        EXPECT_EQ(lines_of(as_list_shows(imgtool_basic_listing(image, "LOADER.BAS"))), lines_of(LOADER));
    }

    Scenario s;
    s.mount('B', image);
    s.press('d').press('c');
    s.run_until_idle();
    EXPECT_EQ(s.text(5, 66, 13), "64 grans free");
    EXPECT_EQ(listed(s, 0), "GAME     BIN   5000");
    EXPECT_EQ(listed(s, 1), "LOADER   BAS     28");
    EXPECT_EQ(s.text(14, 66, 12), "Loaded:    2");
}

TEST(BuildScenario, TheProgramsStatusesAreWhatAMakefileTests) {
    const TempDir dir;
    const fs::path image = dir.path() / "disk.dsk";
    EXPECT_EQ(run_disk_binary({"format", image.string()}).status, 0);
    const DiskRun dir_run = run_disk_binary({"dir", image.string()});
    EXPECT_EQ(dir_run.status, 0);
    EXPECT_EQ(dir_run.out, "68 grans free, 156672 bytes\n");
    const DiskRun missing = run_disk_binary({"get", image.string(), "NONE.BIN", dir.path().string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "veskarot-disk: " + image.string() + ": NONE.BIN: no such file\n");
    const DiskRun usage = run_disk_binary({"get", image.string()});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err,
              "veskarot-disk: get: too few arguments\n"
              "usage: veskarot-disk get IMAGE PATTERN [DEST] [-l] [--no-clobber]\n");
    EXPECT_EQ(run_disk_binary({"--help"}).status, 0);
}

}  // namespace
}  // namespace vk::test
