// The commands' arguments, choices and failures: every usage error is
// status 2 and touches nothing, every failure status 1 with the program's
// own message on one line.
#include <gtest/gtest.h>

#include "diskcli/disk_command.h"
#include "diskcli/disk_main.h"
#include "diskcli/disk_streams.h"
#include "platform/disk/diskette_types.h"
#include "platform/disk/drives.h"
#include "platform/disk/image_lock.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class DiskCommands : public ::testing::Test {
protected:
    void SetUp() override {
        image = copy_fixture("SAMPLE.DSK", dir.path());
        write_file(host("prog.bas"), text_bytes("10 PRINT 1\r20 END\r"));
    }
    fs::path host(const std::string& name) const { return dir.path() / name; }
    static Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
    const std::uint8_t* entry(int index) const {
        static Bytes kept;
        kept = read_file(image);
        return dir_entry_of(kept, 3, index);
    }
    TempDir dir;
    fs::path image;
};

TEST_F(DiskCommands, UsageErrorsAreStatusTwoAndTouchNothing) {
    const std::string im = image.string();
    const std::string prog = host("prog.bas").string();
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"bogus", im},
        {"dir"},
        {"dir", im, "extra"},
        {"get", im},
        {"get", im, "A", "B", "C"},
        {"put", im},
        {"put", im, prog, "-x"},
        {"put", im, prog, "-t"},
        {"put", im, prog, "-t", "program"},
        {"put", im, prog, "-a", "-b"},
        {"put", im, prog, "-t", "ml", "-t", "ml"},
        {"put", im, prog, prog, "-n", "ONE.BAS"},
        {"put", im, prog, "--tokenize", "-t", "text"},
        {"put", im, prog, "--tokenize", "-a"},
        {"format", im, "--tracks", "36"},
        {"format", im, "--sides", "3"},
        {"format", im, "--granules", "100"},
        {"format", im, "--tracks", "40", "--granules", "156"},
        {"list", im},
        {"check", im, im},
        {"put", im, prog, "--wait", "soon"},
        {"put", im, prog, "--wait", "-1"},
        {"put", im, prog, "--wait", "1", "--no-wait"},
        {"dir", im, "--wait", "1"},
        {"rename", im, "JEN.BAS"},
        {"rename", im, "J*.BAS", "X.BAS"},
        {"attr", im, "JEN.BAS"},
        {"attr", im, "JEN.BAS", "-t", "binary"},
        {"info", im},
        {"free", im, "JEN.BAS"},
        {"put", im, "-"},
        {"repair", im, im},
        {"repair", im, "--fix", "--fix"},
        {"repair", im, "--force"},
    };
    const Bytes before = read_file(image);
    for (const auto& args : usages) {
        const DiskRun run = run_disk(args);
        std::string line;
        for (const auto& arg : args) line += arg + " ";
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_EQ(run.err.rfind("veskarot-disk: ", 0), 0u) << line;
        const bool points_to_usage = run.err.find("usage: veskarot-disk ") != std::string::npos ||
                                     run.err.find("'veskarot-disk --help'") != std::string::npos;
        EXPECT_TRUE(points_to_usage) << line;
        EXPECT_EQ(run.out, "") << line;
    }
    EXPECT_EQ(read_file(image), before);
}

TEST_F(DiskCommands, EveryCommandExplainsItself) {
    const DiskRun overall = run_disk({"--help"});
    EXPECT_EQ(overall.status, 0);
    for (const DiskCommand& command : disk_commands()) {
        EXPECT_NE(overall.out.find(std::string("  ") + command.name), std::string::npos) << command.name;
        const DiskRun help = run_disk({command.name, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(std::string("usage: veskarot-disk ") + command.synopsis + "\n\n", 0), 0u)
            << command.name;
    }
}

// Every failure names the image and the file in plain words, changes
// nothing and is status 1.
TEST_F(DiskCommands, FailuresNameTheImageAndTheFile) {
    const std::string im = image.string();
    write_file(host("game.bin"), test_pattern(10));
    ASSERT_EQ(run_disk({"put", im, host("game.bin").string()}).status, 0);
    fs::create_directory(host("out"));
    struct Failure {
        std::vector<std::string> args;
        std::string message;  // after "veskarot-disk: "
    };
    const std::string missing_dsk = host("missing.dsk").string();
    const Failure failures[] = {
        {{"get", im, "NONE.BAS", host("out").string()}, im + ": NONE.BAS: no such file"},
        {{"get", im, "*.BAS", host("one.bas").string()},
         im + ": " + host("one.bas").string() + ": not a directory, and *.BAS matches 6 files"},
        {{"get", im, "*.BAS", "-"}, im + ": *.BAS: matches 6 files; standard output takes one"},
        {{"put", im, host("missing").string()}, im + ": " + host("missing").string() + ": no such file"},
        {{"put", im, host("game.bin").string(), "-n", "X.BAS", "--tokenize"},
         im + ": " + host("game.bin").string() +
             ": text line 1: holds byte 0x83, which Disk BASIC would read as a keyword"},
        {{"list", im, "GAME.BIN"}, im + ": GAME.BIN: not a BASIC program or text"},
        {{"dump", im, "NONE"}, im + ": NONE: no such file"},
        {{"erase", im, "NONE.BAS"}, im + ": NONE.BAS: no such file"},
        {{"info", im, "NONE.BAS"}, im + ": NONE.BAS: no such file"},
        {{"rename", im, "NONE.BAS", "X.BAS"}, im + ": NONE.BAS: no such file"},
        {{"rename", im, "JEN.BAS", "jena.bas"}, im + ": jena.bas: exists"},
        {{"rename", im, "JEN.BAS", "J*.BAS"},
         im + ": J*.BAS: \"J*.BAS\" is no COCO name: holds a character a COCO name may not"},
        {{"attr", im, "NONE.BAS", "-a"}, im + ": NONE.BAS: no such file"},
        {{"dir", missing_dsk}, missing_dsk + ": no such file"},
        {{"check", host("out").string()}, host("out").string() + ": is a directory"},
        {{"format", host("out").string()}, host("out").string() + ": is a directory"},
        {{"format", host("none/new.dsk").string()},
         host("none/new.dsk").string() + ": no such directory " + host("none").string()},
    };
    for (const Failure& f : failures) {
        const Bytes before = read_file(image);
        const DiskRun run = run_disk(f.args);
        EXPECT_EQ(run.status, 1) << f.message;
        EXPECT_EQ(run.err, "veskarot-disk: " + f.message + "\n");
        EXPECT_EQ(read_file(image), before) << f.message;
    }
    EXPECT_TRUE(fs::is_empty(host("out")));
    EXPECT_FALSE(fs::exists(host("one.bas")));
    EXPECT_FALSE(fs::exists(missing_dsk));
}

// Standard output that takes nothing (a full disk behind it): the listing
// never arrived, so the command fails and says so where it can.
TEST_F(DiskCommands, AResultStandardOutputCannotTakeIsAFailure) {
    class FullOutput final : public TextOut {
    public:
        void write(std::string_view) override {}
        bool flush() override { return false; }
        bool good() const override { return false; }
    };
    FullOutput out;
    StringTextOut err;
    StringTextIn in("");
    EXPECT_EQ(disk_main({"dir", image.string()}, out, err, in), DISK_FAILED_STATUS);
    EXPECT_EQ(err.str(), "veskarot-disk: standard output: cannot be written\n");
}

TEST_F(DiskCommands, AWriteProtectedImageIsRefused) {
    const Bytes before = read_file(image);
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const DiskRun run = run_disk({"put", image.string(), host("prog.bas").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "veskarot-disk: " + image.string() + ": is read-only\n");
    EXPECT_EQ(read_file(image), before);
}

struct PutCase {
    const char* file;
    std::string content;
    std::vector<std::string> options;
    const char* coco_name;  // 11 characters as stored
    int type;
    int flag;
};

TEST_F(DiskCommands, PutTakesTypeAndFlagFromOptionsExtensionAndContent) {
    // A whole tokenised program, its NULs included (a plain literal would
    // end at the first).
    const std::string tokenised("\xFF\x00\x07\x26\x08\x00\x0A\x8A\x00\x00\x00", 11);
    const PutCase cases[] = {
        {"prog.bas", "10 PRINT 1\r", {}, "PROG    BAS", 0, 0xFF},
        {"tok.bas", tokenised, {}, "TOK     BAS", 0, 0x00},
        {"notes.dat", "1,2,3\r", {}, "NOTES   DAT", 1, 0xFF},
        {"game.bin", "10 PRINT 1\r", {}, "GAME    BIN", 2, 0x00},
        {"readme", "binary\x01", {}, "README     ", 3, 0xFF},
        {"prog.bas", "10 PRINT 1\r", {"-b"}, "PROG    BAS", 0, 0x00},
        {"game.bin", "", {"-a"}, "GAME    BIN", 2, 0xFF},
        {"x.txt", "abc", {"-t", "ml"}, "X       TXT", 2, 0x00},
        {"x.txt", "abc", {"-t", "data", "-n", "other.dat"}, "OTHER   DAT", 1, 0xFF},
        {"p.txt", "10 END\n", {"--tokenize"}, "P       TXT", 0, 0x00},
    };
    for (const PutCase& c : cases) {
        ASSERT_EQ(run_disk({"format", image.string()}).status, 0);
        write_file(host(c.file), text_bytes(c.content));
        std::vector<std::string> args = {"put", image.string(), host(c.file).string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const DiskRun run = run_disk(args);
        ASSERT_EQ(run.status, 0) << c.file << ": " << run.err;
        const std::uint8_t* stored = entry(0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored), 11), c.coco_name);
        EXPECT_EQ(stored[11], c.type) << c.file;
        EXPECT_EQ(stored[12], c.flag) << c.file;
    }
}

TEST_F(DiskCommands, PutReplacesAFileOfTheSameNameAndSkipsOneThatDoesNotFit) {
    const std::string im = image.string();
    write_file(host("big"), test_pattern(62 * 2304));  // the free space of SAMPLE.DSK
    write_file(host("more"), test_pattern(1));
    ASSERT_EQ(run_disk({"put", im, host("big").string()}).status, 0);
    // Replacing BIG counts its granules free again.
    write_file(host("big"), test_pattern(62 * 2304, 9));
    const DiskRun run = run_disk({"put", im, host("more").string(), host("big").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "veskarot-disk: " + im + ": MORE: no room for 1 byte: 0 granules free\n");
    EXPECT_EQ(run.out, "MSDOS file " + host("big").string() + " copied to COCO file BIG, 142848 bytes\n");
    ASSERT_EQ(run_disk({"get", im, "BIG", host("back").string()}).status, 0);
    EXPECT_EQ(read_file(host("back")), test_pattern(62 * 2304, 9));
    EXPECT_EQ(run_disk({"check", im}).status, 0);
}

TEST_F(DiskCommands, GetAndEraseTakeTheDesignsWildcards) {
    const std::string im = image.string();
    fs::create_directory(host("out"));
    const DiskRun get = run_disk({"get", im, "jen*.bas", host("out").string()});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out,
              "COCO file JEN.BAS copied, 354 bytes\n"
              "COCO file JENA.BAS copied, 368 bytes\n"
              "2 file(s) selected by wildcard, 2 file(s) copied (JEN?????.BAS)\n");
    const DiskRun blank = run_disk({"get", im, "TALK COM.BAS", host("talk").string()});
    EXPECT_EQ(blank.status, 0) << blank.err;
    EXPECT_EQ(read_file(host("talk")).size(), 848u);

    const DiskRun erase = run_disk({"erase", im, "*a.bas"});
    EXPECT_EQ(erase.status, 0);
    EXPECT_EQ(lines_of(erase.out).back(), "6 file(s) selected by wildcard, 6 file(s) erased (????????.BAS)");
    EXPECT_EQ(run_disk({"dir", im}).out, "68 grans free, 156672 bytes\n");
    const DiskRun none = run_disk({"erase", im, "*.*"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "0 file(s) selected by wildcard, 0 file(s) erased (????????.?\?\?)\n");
    EXPECT_EQ(none.err, "");
}

TEST_F(DiskCommands, AWildcardRunThatFailsSaysWhatWasDone) {
    fs::create_directories(host("out") / "COMPART.BAS");  // no file can take its place
    const DiskRun run = run_disk({"get", image.string(), "*.BAS", host("out").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "COCO file JEN.BAS copied, 354 bytes\nCOCO file JENA.BAS copied, 368 bytes\n");
    EXPECT_EQ(run.err, "veskarot-disk: " + image.string() + ": " + (host("out") / "COMPART.BAS").string() +
                           ": is a directory\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(host("out")), fs::directory_iterator()), 3);
}

TEST_F(DiskCommands, DumpGivesThePrintedDumpLines) {
    write_file(host("abc"), text_bytes("ABCDEFGHIJKLMNOPQRS\x01"));
    ASSERT_EQ(run_disk({"put", image.string(), host("abc").string()}).status, 0);
    const DiskRun run = run_disk({"dump", image.string(), "ABC"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "0000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 *ABCDEFGHIJKLMNOPQR*\n"
              "0012: 53 01                                                 *S.                *\n");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

TEST(DiskCheckCommand, ReportsEachProblemOfTheImageAndItsStatus) {
    const TempDir dir;
    for (const char* fixture : {"SAMPLE.DSK", "68FILES.DSK"}) {
        const DiskRun sound = run_disk({"check", copy_fixture(fixture, dir.path()).string()});
        EXPECT_EQ(sound.status, 0) << fixture;
        EXPECT_EQ(sound.out, "") << fixture;
    }
    Bytes image = read_file(copy_fixture("SAMPLE.DSK", dir.path()));
    const int jen = dir_entry_of(image, 3, 0)[13];
    gat_of(image)[jen] = static_cast<std::uint8_t>(jen);  // JEN.BAS's granule leads back to itself
    gat_of(image)[40] = 0xFE;                             // taken, and no file reaches it
    const auto damaged = dir.path() / "damaged.dsk";
    write_file(damaged, image);
    const DiskRun run = run_disk({"check", damaged.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "JEN.BAS: granule chain loops back to granule " + std::to_string(jen) +
                           "\n"
                           "granule 40 is reserved but in no file's chain\n");
    EXPECT_EQ(run.err, "");
}

// The full-screen program's safety rules hold for the tool: a writer takes
// the image's lock (another program writing it makes every writing command
// fail at once and touch nothing), and nothing is written to a disk that is
// not a Disk BASIC disk, which check names.
TEST_F(DiskCommands, WritingCommandsKeepTheProgramsSafetyRules) {
    const std::string im = image.string();
    const std::string prog = host("prog.bas").string();
    const Bytes before = read_file(image);
    {
        host::ImageLock other_program;
        const struct {
            std::vector<std::string> args;
            const char* message;
        } writers[] = {
            {{"put", im, prog, "--no-wait"}, "in use: another program is writing it"},
            {{"erase", im, "JEN.BAS", "--wait", "0.2"}, "in use: another program is writing it"},
            {{"format", im, "--no-wait"}, "in use: another program is writing it"},
        };
        host::reset_drives(dir.path());
        host::mount_drive(1, image);
        ASSERT_EQ(other_program.acquire(1), host::DISK_OK);
        for (const auto& w : writers) {
            const DiskRun run = run_disk(w.args);
            EXPECT_EQ(run.status, 1) << w.message;
            EXPECT_EQ(run.err, "veskarot-disk: " + im + ": " + w.message + "\n");
        }
        EXPECT_EQ(read_file(image), before);
    }
    EXPECT_EQ(run_disk({"put", im, prog}).status, 0) << "the lock ends with the other program";

    const fs::path zeros = host("zeros.dsk");
    write_file(zeros, Bytes(35 * 18 * 256, 0x00));
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"put", zeros.string(), prog}, {"erase", zeros.string(), "*.*"}}) {
        const DiskRun run = run_disk(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.err,
                  "veskarot-disk: " + zeros.string() + ": not a Disk BASIC disk (another system's, or not formatted)\n")
            << args[0];
    }
    EXPECT_EQ(read_file(zeros), Bytes(35 * 18 * 256, 0x00));
    // Every reader says so too, the ones that look for a file included,
    // rather than finding no file there.
    const std::vector<std::vector<std::string>> readers = {
        {"dir", zeros.string()},
        {"check", zeros.string()},
        {"free", zeros.string()},
        {"get", zeros.string(), "X.BIN", host("out").string()},
        {"get", zeros.string(), "*.*", host("out").string()},
        {"list", zeros.string(), "X.BAS"},
        {"dump", zeros.string(), "X.BIN"},
        {"info", zeros.string(), "X.BIN"},
        {"copy", zeros.string(), "*.*", im},
    };
    for (const auto& args : readers) {
        const DiskRun run = run_disk(args);
        EXPECT_EQ(run.status, 1) << args[0] << " " << args[2 % args.size()];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_EQ(run.err,
                  "veskarot-disk: " + zeros.string() + ": not a Disk BASIC disk (another system's, or not formatted)\n")
            << args[0] << " " << args[2 % args.size()];
    }
}

// A 40-track disk whose file runs onto tracks 35 to 39, as other tools
// write it: check finds nothing wrong and get brings the whole file out.
TEST(DiskCheckCommand, AFortyTrackDiskOfAnotherToolIsSound) {
    REQUIRE_IMGTOOL();
    const TempDir dir;
    const fs::path image = dir.path() / "forty.dsk";
    const fs::path big = dir.path() / "big.dat";
    write_file(big, test_pattern(150000));
    ASSERT_EQ(run_imgtool({"create", "coco_jvc_rsdos", image.string(), "--tracks=40"}).status, 0);
    ASSERT_EQ(run_imgtool({"put", "coco_jvc_rsdos", image.string(), big.string(), "BIG.DAT"}).status, 0);
    const DiskRun check = run_disk({"check", image.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    fs::create_directory(dir.path() / "out");
    ASSERT_EQ(run_disk({"get", image.string(), "BIG.DAT", (dir.path() / "out").string()}).status, 0);
    EXPECT_EQ(read_file(dir.path() / "out" / "BIG.DAT"), test_pattern(150000));
}

}  // namespace
}  // namespace vk::test
