// veskarot-disk on HDB-DOS images that decb made: each command works on the
// drive it names and on nothing else, decb reads what it leaves, and the
// plain path of an HDB-DOS image is its drive 0 alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "platform/disk/bios_disk.h"
#include "platform/disk/hdb_drives.h"
#include "support/decb_peer.h"
#include "support/disk_cli.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long DRIVE = host::HDB_DRIVE_BYTES;

class HdbImages : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_TOOL(!decb_path().empty(), "decb (shared/tools/decb beside the clone)"); }
    fs::path host(const std::string& name) const { return dir.path() / name; }
    // A fresh image of drives drives by decb dskini, with the options given.
    fs::path dskini(const std::string& name, int drives, const std::string& option = "") {
        const fs::path image = host(name);
        std::vector<std::string> args = {"dskini", "-h" + std::to_string(drives)};
        if (!option.empty()) args.push_back(option);
        args.push_back(image.string());
        const ImgtoolResult run = run_decb(args);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(fs::file_size(image), static_cast<std::uintmax_t>(drives * DRIVE));
        return image;
    }
    // decb's copy of a host file onto the drive named "IMG,NAME:N...".
    void decb_put(const fs::path& file, const std::string& target) {
        const ImgtoolResult run = run_decb({"copy", "-2", "-b", file.string(), target});
        ASSERT_EQ(run.status, 0) << target << ": " << run.output;
    }
    std::string decb_dir(const std::string& target) { return run_decb({"dir", target}).output; }
    TempDir dir;
};

// Every byte of now outside [base, base + DRIVE) is that of before.
void expect_only_drive_changed(const Bytes& before, const Bytes& now, long long base) {
    ASSERT_EQ(now.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + base, now.begin())) << "before the drive";
    EXPECT_TRUE(std::equal(before.begin() + base + DRIVE, before.end(), now.begin() + base + DRIVE))
        << "after the drive";
}

// decb reads a drive behind an offset at the right place for its directory
// only: its file sectors it puts two apart. So the images with an offset are
// decb's images without one behind 16 sectors of 0xAA, and decb only lists
// what we leave on them.
TEST_F(HdbImages, EveryCommandWorksOnItsDriveAlone) {
    struct DriveCase {
        const char* ours;    // after the image path
        const char* decbs;   // after "IMG,NAME", without the offset
        const char* offset;  // decb's offset, "" for none: 16 sectors in front
        long long base;      // where the drive starts
    };
    const DriveCase cases[] = {
        {"", ":0", "", 0},
        {":0", ":0", "", 0},
        {":3", ":3", "", 3 * DRIVE},
        {":9", ":9", "", 9 * DRIVE},
        {":3+16", ":3", "+16", 3 * DRIVE + 4096},
        {":2+0x10", ":2", "+0x10", 2 * DRIVE + 4096},
    };
    const Bytes game = test_pattern(3000, 5);
    write_file(host("game.bin"), game);
    const Bytes tool = test_pattern(5000, 6);
    write_file(host("tool.bin"), tool);
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.ours);
        const fs::path made = dskini("hd.vhd", 10);
        const std::string im = made.string();
        decb_put(host("game.bin"), im + ",GAME.BIN" + c.decbs);
        const bool shifted = *c.offset != '\0';
        if (shifted) {
            Bytes bytes(4096, 0xAA);
            const Bytes drives = read_file(made);
            bytes.insert(bytes.end(), drives.begin(), drives.end());
            write_file(made, bytes);
        }
        const std::string ours = im + c.ours;
        const std::string decbs = std::string(c.decbs) + c.offset;
        const Bytes before = read_file(made);

        // List and read what decb wrote.
        const DiskRun listed = run_disk({"dir", ours});
        ASSERT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(lines_of(listed.out), (std::vector<std::string>{"GAME.BIN     2 M/L Pgm      B   2     3000",
                                                                  "66 grans free, 152064 bytes"}));
        fs::create_directory(host("out"));
        ASSERT_EQ(run_disk({"get", ours, "GAME.BIN", host("out").string()}).status, 0);
        EXPECT_EQ(read_file(host("out") / "GAME.BIN"), game);
        fs::remove_all(host("out"));
        EXPECT_EQ(read_file(made), before);

        // Write: decb reads it from that drive.
        ASSERT_EQ(run_disk({"put", ours, host("tool.bin").string()}).status, 0);
        if (!shifted) {
            EXPECT_EQ(decb_get(made, "TOOL.BIN" + decbs, dir.path()), tool);
        }
        std::string listing = decb_dir(im + "," + decbs);
        EXPECT_NE(listing.find("TOOL     BIN  2  B  3"), std::string::npos) << listing;
        expect_only_drive_changed(before, read_file(made), c.base);

        // Erase.
        ASSERT_EQ(run_disk({"erase", ours, "GAME.BIN"}).status, 0);
        listing = decb_dir(im + "," + decbs);
        EXPECT_EQ(listing.find("GAME"), std::string::npos) << listing;
        EXPECT_NE(listing.find("TOOL"), std::string::npos) << listing;
        expect_only_drive_changed(before, read_file(made), c.base);

        // Format.
        ASSERT_EQ(run_disk({"format", ours}).status, 0);
        listing = decb_dir(im + "," + decbs);
        EXPECT_EQ(listing.find("TOOL"), std::string::npos) << listing;
        EXPECT_EQ(lines_of(run_disk({"dir", ours}).out), (std::vector<std::string>{"68 grans free, 156672 bytes"}));
        expect_only_drive_changed(before, read_file(made), c.base);
        fs::remove(made);
    }
}

TEST_F(HdbImages, FormatOfThePlainPathFormatsDriveZeroOnly) {
    const fs::path image = dskini("hd.vhd", 10);
    write_file(host("game.bin"), test_pattern(2000));
    decb_put(host("game.bin"), image.string() + ",GAME.BIN:0");
    decb_put(host("game.bin"), image.string() + ",GAME.BIN:5");
    const Bytes before = read_file(image);
    ASSERT_EQ(run_disk({"format", image.string()}).status, 0);
    const Bytes after = read_file(image);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin() + DRIVE, before.end(), after.begin() + DRIVE)) << "drives 1 to 9";
    EXPECT_EQ(decb_dir(image.string() + ",:0").find("GAME"), std::string::npos);
    EXPECT_NE(decb_dir(image.string() + ",:5").find("GAME"), std::string::npos);

    // Nor do other tracks or sides reach past it.
    const DiskRun wider = run_disk({"format", image.string(), "--tracks", "80"});
    EXPECT_EQ(wider.status, 2);
    EXPECT_EQ(lines_of(wider.err)[0],
              "veskarot-disk: format: an HDB-DOS drive has 35 tracks on one side and 68 granules");
    EXPECT_EQ(read_file(image), after);
}

TEST_F(HdbImages, DrivesListsTheDrivesThatHoldADiskBasicDisk) {
    const fs::path image = dskini("hd.vhd", 5, "-nGAMES");
    const std::string im = image.string();
    write_file(host("game.bin"), test_pattern(3000));
    decb_put(host("game.bin"), im + ",GAME.BIN:1");
    decb_put(host("game.bin"), im + ",TWO.BIN:1");
    // Drive 2 holds no file system, drive 4 a disk without a name.
    Bytes bytes = read_file(image);
    std::fill(bytes.begin() + 2 * DRIVE, bytes.begin() + 3 * DRIVE, 0);
    std::fill(bytes.begin() + 4 * DRIVE + (17 * 18 + 16) * 256, bytes.begin() + 4 * DRIVE + (17 * 18 + 17) * 256, 0xFF);
    write_file(image, bytes);

    const DiskRun all = run_disk({"drives", im});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(lines_of(all.out), (std::vector<std::string>{
                                     "  0   0 files  68 grans free  GAMES",
                                     "  1   2 files  64 grans free  GAMES",
                                     "  3   0 files  68 grans free  GAMES",
                                     "  4   0 files  68 grans free",
                                 }));
    EXPECT_EQ(lines_of(run_disk({"drives", im + ":3"}).out),
              (std::vector<std::string>{"  3   0 files  68 grans free  GAMES", "  4   0 files  68 grans free"}));
    EXPECT_EQ(read_file(image), bytes);

    // A diskette image is one disk, drive 0, in its own format.
    const fs::path floppy = host("one.dsk");
    ASSERT_EQ(run_decb({"dskini", "-nSOLO", floppy.string()}).status, 0);
    EXPECT_EQ(lines_of(run_disk({"drives", floppy.string()}).out),
              (std::vector<std::string>{"  0   0 files  68 grans free  SOLO"}));
    const DiskRun missing = run_disk({"drives", host("none.vhd").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
}

TEST_F(HdbImages, TheRealProgramTakesADriveAndAFileNamedLikeOne) {
    const fs::path image = dskini("hd.vhd", 4);
    write_file(host("game.bin"), test_pattern(1000));
    decb_put(host("game.bin"), image.string() + ",GAME.BIN:2");
    const DiskRun run = run_disk_binary({"dir", image.string() + ":2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("GAME.BIN"), std::string::npos);

    // An existing file whose name ends in ":3" is that file.
    const fs::path named = host("x:3");
    fs::copy_file(image, named);
    ASSERT_EQ(run_disk({"format", named.string()}).status, 0);
    EXPECT_EQ(fs::file_size(named), static_cast<std::uintmax_t>(4 * DRIVE));
    EXPECT_FALSE(fs::exists(host("x")));
    EXPECT_NE(decb_dir(named.string() + ",:2").find("GAME"), std::string::npos);

    const DiskRun refused = run_disk({"dir", image.string() + ":256"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lines_of(refused.err)[0],
              "veskarot-disk: dir: " + image.string() + ":256: the HDB-DOS drive must be 0 to 255");
}

// A writer's journal is named for its drive, and rolls back only its bytes.
TEST(HdbImageJournals, AWritersJournalCarriesItsDrive) {
    TempDir dir;
    const fs::path image = dir.path() / "hd.vhd";
    ASSERT_EQ(run_disk({"format", image.string() + ":0"}).status, 0);
    for (int drive = 1; drive < 4; ++drive) {
        ASSERT_EQ(run_disk({"format", image.string() + ":" + std::to_string(drive)}).status, 0);
    }
    write_file(dir.path() / "game.bin", test_pattern(5000));
    const Bytes before = read_file(image);
    struct JournalCase {
        const char* suffix;
        const char* journal;
    };
    for (const JournalCase& c : {JournalCase{":3", "hd.vhd-vkjournal-3"}, JournalCase{"", "hd.vhd-vkjournal-0"},
                                 JournalCase{":1+1000", "hd.vhd-vkjournal-1+1000"}}) {
        SCOPED_TRACE(c.suffix);
        if (std::string(c.suffix).find('+') != std::string::npos) {
            ASSERT_EQ(run_disk({"format", image.string() + c.suffix}).status, 0);
        }
        // Seen at the image's third write; from there the writes of the second
        // run fail.
        std::vector<std::string> seen;
        int writes = 0;
        int run = 0;
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op != host::DiskOp::Write || ++writes < 3) return 0;
            if (writes == 3) {
                for (const auto& entry : fs::directory_iterator(dir.path())) {
                    if (entry.path().filename().string().find("vkjournal") != std::string::npos) {
                        seen.push_back(entry.path().filename().string());
                    }
                }
            }
            return run == 1 ? 0x20 : 0;
        });
        ASSERT_EQ(run_disk({"put", image.string() + c.suffix, (dir.path() / "game.bin").string()}).status, 0);
        EXPECT_EQ(seen, std::vector<std::string>{c.journal});
        ASSERT_EQ(run_disk({"erase", image.string() + c.suffix, "GAME.BIN"}).status, 0);
        const Bytes kept = read_file(image);
        writes = 0;
        run = 1;
        EXPECT_EQ(run_disk({"put", image.string() + c.suffix, (dir.path() / "game.bin").string()}).status, 1);
        host::set_disk_fault_hook(nullptr);
        EXPECT_EQ(read_file(image), kept);
        EXPECT_FALSE(fs::exists(dir.path() / c.journal));
    }
    EXPECT_EQ(read_file(image).size(), before.size());
}

// Runs a put of file onto target in a child process killed at its fourth
// sector write, as a power cut would stop it; whether it died so.
bool put_killed_part_way(const std::string& target, const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        int writes = 0;
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write && ++writes == 4) ::raise(SIGKILL);
            return 0;
        });
        run_disk({"put", target, file.string()});
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// A writer of drive 1 killed part way leaves its journal, which an open of
// another drive leaves alone and the next open of drive 1 rolls back.
TEST(HdbImageJournals, ADeadWritersJournalIsRolledBackByItsDriveAlone) {
    TempDir dir;
    const fs::path image = dir.path() / "hd.vhd";
    for (int drive = 0; drive < 3; ++drive) {
        ASSERT_EQ(run_disk({"format", image.string() + ":" + std::to_string(drive)}).status, 0);
    }
    write_file(dir.path() / "game.bin", test_pattern(9000));
    const Bytes before = read_file(image);
    ASSERT_TRUE(put_killed_part_way(image.string() + ":1", dir.path() / "game.bin"));
    const fs::path journal = dir.path() / "hd.vhd-vkjournal-1";
    ASSERT_TRUE(fs::exists(journal));
    const Bytes part_way = read_file(image);
    ASSERT_NE(part_way, before);

    const DiskRun other = run_disk_binary({"put", image.string() + ":2", (dir.path() / "game.bin").string()});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.err, "");
    EXPECT_TRUE(fs::exists(journal));
    const Bytes after_other = read_file(image);
    EXPECT_TRUE(std::equal(part_way.begin() + DRIVE, part_way.begin() + 2 * DRIVE, after_other.begin() + DRIVE));

    const DiskRun again = run_disk_binary({"dir", image.string() + ":1"});
    EXPECT_NE(again.err.find("Interrupted COCO disk write undone"), std::string::npos) << again.err;
    EXPECT_FALSE(fs::exists(journal));
    const Bytes now = read_file(image);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * DRIVE, now.begin()));
}

// A drive another writer added past the end of the file while a writer of
// drive 0 lay dead is kept when drive 0's journal is rolled back: the
// rollback cuts the file back only to undo what its own drive grew.
TEST(HdbImageJournals, ARollbackKeepsADriveMadeSinceBeyondItsOwn) {
    TempDir dir;
    const fs::path image = dir.path() / "hd.vhd";
    for (int drive = 0; drive < 2; ++drive) {
        ASSERT_EQ(run_disk({"format", image.string() + ":" + std::to_string(drive)}).status, 0);
    }
    write_file(dir.path() / "game.bin", test_pattern(9000));
    const Bytes before = read_file(image);
    ASSERT_TRUE(put_killed_part_way(image.string() + ":0", dir.path() / "game.bin"));
    ASSERT_TRUE(fs::exists(dir.path() / "hd.vhd-vkjournal-0"));

    ASSERT_EQ(run_disk_binary({"format", image.string() + ":2"}).status, 0);
    ASSERT_EQ(run_disk_binary({"put", image.string() + ":2", (dir.path() / "game.bin").string()}).status, 0);
    const Bytes with_drive_2 = read_file(image);
    ASSERT_EQ(with_drive_2.size(), 3u * DRIVE);

    const DiskRun again = run_disk_binary({"dir", image.string() + ":0"});
    EXPECT_NE(again.err.find("Interrupted COCO disk write undone"), std::string::npos) << again.err;
    const Bytes now = read_file(image);
    ASSERT_EQ(now.size(), 3u * DRIVE);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), now.begin()));
    EXPECT_TRUE(std::equal(with_drive_2.begin() + 2 * DRIVE, with_drive_2.end(), now.begin() + 2 * DRIVE));
    const DiskRun drive_2 = run_disk_binary({"dir", image.string() + ":2"});
    EXPECT_EQ(drive_2.status, 0) << drive_2.err;
    EXPECT_NE(drive_2.out.find("GAME"), std::string::npos) << drive_2.out;
}

TEST(HdbImageDrives, ADriveTheImageLacksIsSaidSoAndOnlyTheNextIsMade) {
    TempDir dir;
    const std::string im = (dir.path() / "hd.vhd").string();
    ASSERT_EQ(run_disk({"format", im + ":0"}).status, 0);
    ASSERT_EQ(run_disk({"format", im + ":1"}).status, 0);
    const Bytes before = read_file(im);
    ASSERT_EQ(before.size(), 2u * DRIVE);
    struct Lacking {
        std::vector<std::string> args;
        const char* message;
    };
    const Lacking cases[] = {
        {{"dir", im + ":2"}, ":2: no drive 2 in it: it holds 2 drives"},
        {{"format", im + ":3"}, ":3: no drive 3 in it: it holds 2 drives"},
        {{"drives", im + ":7"}, ":7: no drive 7 in it: it holds 2 drives"},
        {{"format", im + ":0+1"}, ""},  // drive 0 one sector on: held, in part
        {{"dir", im + ":1+630"}, ":1+630: no drive 1 in it: it holds 1 drive"},
    };
    for (const Lacking& c : cases) {
        SCOPED_TRACE(c.args[1]);
        write_file(im, before);
        const DiskRun run = run_disk(c.args);
        if (*c.message == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "veskarot-disk: " + im + c.message + "\n");
        EXPECT_EQ(read_file(im), before);
    }
    write_file(im, before);
    ASSERT_EQ(run_disk({"format", im + ":2"}).status, 0);
    const Bytes grown = read_file(im);
    EXPECT_EQ(grown.size(), 3u * DRIVE);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), grown.begin()));
}

TEST(HdbImageVariants, TheVariantOf512ByteSectorsIsRefusedInOneLine) {
    TempDir dir;
    // Drive 0 of a blank disk, each sector in the first half of 512 bytes.
    Bytes wide(2 * 2 * DRIVE, 0);
    for (long sector = 0; sector < DRIVE / 256; ++sector) std::fill_n(wide.begin() + sector * 512, 256, 0xFF);
    const fs::path image = dir.path() / "cf.vhd";
    write_file(image, wide);
    for (const std::string& name : {image.string(), image.string() + ":1"}) {
        const DiskRun run = run_disk({"dir", name});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "veskarot-disk: " + name +
                      ": an HDB-DOS image of 512-byte sectors, which is not read (ToolShed's hdbconv converts it)\n");
    }
    EXPECT_EQ(run_disk({"put", image.string(), image.string()}).status, 1);
    EXPECT_EQ(read_file(image), wide);
}

}  // namespace
}  // namespace vk::test
