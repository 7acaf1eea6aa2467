// repair: what it would change on damaged disks, one line each, and what
// --fix leaves: a disk the check calls sound, every sound file as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "support/coco_image_check.h"
#include "support/dir_fixtures.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The data of granule g in an image.
std::uint8_t* granule_data(Bytes& image, int granule) {
    const int track = granule / 2 + (granule > 33 ? 1 : 0);
    return image.data() + coco_offset(track, granule % 2 * 9 + 1);
}

// A.BIN in granules 34 and 35 (3000 bytes), B.DAT in granule 36 (100
// bytes), as Disk BASIC places files beside the directory track, each
// holding data of its own.
Bytes two_file_disk() {
    CocoImage disk;
    disk.next_granule = 34;
    disk.file("A       BIN", 3000, 2).file("B       DAT", 100, 1);
    for (int granule = 34; granule <= 36; ++granule) {
        const Bytes data = test_pattern(2304, granule);
        std::copy(data.begin(), data.end(), granule_data(disk.bytes, granule));
    }
    return disk.bytes;
}

// An OS-9 identification sector in track 0, sector 1, as OS-9's format
// writes it for a 35-track diskette: 630 sectors, 18 a track, a bitmap of
// 79 bytes, one sector a cluster, the root directory at sector 2.
void add_os9_identification(Bytes& image) {
    std::uint8_t* lsn0 = image.data() + coco_offset(0, 1);
    std::fill_n(lsn0, 256, 0);
    const std::uint8_t descriptor[] = {0x00, 0x02, 0x76, 18, 0x00, 79, 0x00, 0x01, 0x00, 0x00, 0x02};
    std::copy(std::begin(descriptor), std::end(descriptor), lsn0);
    lsn0[0x11] = 0x00;
    lsn0[0x12] = 18;
    const char name[] = "HALF";
    std::copy_n(name, 4, lsn0 + 0x1F);
    lsn0[0x22] |= 0x80;
}

// OS-9's half: granules 0 to 11 (tracks 0 to 5) marked used, reached by no file.
void reserve_os9_half(Bytes& image) {
    add_os9_identification(image);
    std::fill_n(gat_of(image), 12, 0xC9);
}

// C.BIN in granules 40 and 41, its last granule still reserved.
void add_unfinished_file(Bytes& image) {
    put_dir_entry(image, 3, 2, "C       BIN", 2, 40, 0);
    gat_of(image)[40] = 41;
    gat_of(image)[41] = 0xFE;
}

std::map<std::string, Bytes> files_of(const Bytes& image) {
    std::map<std::string, Bytes> files;
    for (const ImageFile& file : image_files(image)) files[file.name] = image_file_data(image, file);
    return files;
}

struct RepairCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::string planned;  // repair's lines without --fix
    int planned_status;
    std::string fixed;  // with --fix
    int fixed_status;
    std::vector<std::string> files_after;  // the files --fix leaves
};

TEST(RepairCommand, ListsWhatItWouldChangeAndFixMakesJustThat) {
    const std::string c_unfinished = "C.BIN: last granule still reserved, the file was never finished\n";
    // clang-format off
    const RepairCase cases[] = {
        {"a sound disk", [](Bytes&) {}, "", 0, "", 0, {"A.BIN", "B.DAT"}},
        {"granules no file reaches",
         [](Bytes& im) { gat_of(im)[5] = 0xC3; gat_of(im)[50] = 0xFE; },
         "free: granule 5 is marked used (0xC3) but in no file's chain\n"
         "free: granule 50 is reserved but in no file's chain\n", 1,
         "freed: granule 5 is marked used (0xC3) but in no file's chain\n"
         "freed: granule 50 is reserved but in no file's chain\n", 0, {"A.BIN", "B.DAT"}},
        {"an unfinished file", add_unfinished_file, "remove: " + c_unfinished, 1, "removed: " + c_unfinished, 0,
         {"A.BIN", "B.DAT"}},
        // Disk BASIC reads each file by its own chain: nothing to mend.
        {"a cross-link is left to both files",
         [](Bytes& im) { im[coco_offset(17, 3) + 32 + 13] = 35; gat_of(im)[36] = 0xFF; }, "", 0, "", 0,
         {"A.BIN", "B.DAT"}},
        {"a chain that loops is left",
         [](Bytes& im) { gat_of(im)[35] = 34; },
         "not changed: A.BIN: granule chain loops back to granule 34\n", 1,
         "not changed: A.BIN: granule chain loops back to granule 34\n", 1, {"A.BIN", "B.DAT"}},
        {"a half OS-9 disk is left alone", reserve_os9_half, "", 0, "", 0, {"A.BIN", "B.DAT"}},
        {"a half OS-9 disk loses only an unfinished file",
         [](Bytes& im) { reserve_os9_half(im); add_unfinished_file(im); },
         "remove: " + c_unfinished, 1, "removed: " + c_unfinished, 0, {"A.BIN", "B.DAT"}},
    };
    // clang-format on
    const TempDir dir;
    const fs::path image = dir.path() / "disk.dsk";
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes before = two_file_disk();
        c.damage(before);
        write_file(image, before);
        const DiskRun planned = run_disk({"repair", image.string()});
        EXPECT_EQ(planned.out, c.planned);
        EXPECT_EQ(planned.status, c.planned_status);
        EXPECT_EQ(planned.err, "");
        EXPECT_EQ(read_file(image), before) << "without --fix nothing is written";

        const DiskRun fixed = run_disk({"repair", image.string(), "--fix"});
        EXPECT_EQ(fixed.out, c.fixed);
        EXPECT_EQ(fixed.status, c.fixed_status);
        EXPECT_EQ(fixed.err, "");
        const Bytes after = read_file(image);
        if (c.fixed.find("freed:") == std::string::npos && c.fixed.find("removed:") == std::string::npos) {
            EXPECT_EQ(after, before) << "nothing to change, nothing written";
        }
        std::vector<std::string> names;
        for (const auto& [name, data] : files_of(after)) {
            names.push_back(name);
            EXPECT_EQ(data, files_of(before)[name]) << name;
        }
        EXPECT_EQ(names, c.files_after);
        // Only the directory track is written: no file's data, no OS-9 sector.
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + coco_offset(17, 1), before.begin()));
        EXPECT_TRUE(std::equal(after.begin() + coco_offset(18, 1), after.end(), before.begin() + coco_offset(18, 1)));
        // Once fixed, only what it does not mend is left to list.
        EXPECT_EQ(run_disk({"repair", image.string()}).out, c.fixed_status == 0 ? std::string() : c.fixed);
    }
}

TEST(RepairCommand, RefusesADiskOfAnotherSystem) {
    const TempDir dir;
    const fs::path zeros = dir.path() / "zeros.dsk";
    write_file(zeros, Bytes(COCO_IMAGE_BYTES, 0x00));
    for (const char* fix : {"", "--fix"}) {
        std::vector<std::string> args = {"repair", zeros.string()};
        if (*fix != '\0') args.push_back(fix);
        const DiskRun run = run_disk(args);
        EXPECT_EQ(run.status, 1) << fix;
        EXPECT_EQ(run.out, "") << fix;
        EXPECT_EQ(run.err,
                  "veskarot-disk: " + zeros.string() + ": not a Disk BASIC disk (another system's, or not formatted)\n")
            << fix;
    }
    EXPECT_EQ(read_file(zeros), Bytes(COCO_IMAGE_BYTES, 0x00));
}

// A disk that Disk BASIC wrote, given granules no file reaches and a file
// whose writing never finished: --fix leaves a disk the check calls sound,
// every file of it byte for byte as before, that imgtool reads.
TEST(RepairCommand, FixBringsADamagedRealDiskBackToASoundOne) {
    const TempDir dir;
    const fs::path image = copy_fixture("SAMPLE.DSK", dir.path());
    Bytes damaged = read_file(image);
    const std::map<std::string, Bytes> sound_files = files_of(damaged);
    std::uint8_t* gat = gat_of(damaged);
    std::vector<int> free_granules;
    for (int granule = 0; granule < 68; ++granule) {
        if (gat[granule] == 0xFF) free_granules.push_back(granule);
    }
    ASSERT_GE(free_granules.size(), 16u);
    for (int i = 0; i < 12; ++i) gat[free_granules[static_cast<std::size_t>(i)]] = 0xC9;  // used by no file
    const int first = free_granules[12];
    put_dir_entry(damaged, 3, 6, "LOST    BIN", 2, first, 0);
    gat[first] = static_cast<std::uint8_t>(free_granules[13]);
    gat[free_granules[13]] = 0xFE;
    write_file(image, damaged);
    ASSERT_EQ(run_disk({"check", image.string()}).status, 1);

    const DiskRun fixed = run_disk({"repair", image.string(), "--fix"});
    EXPECT_EQ(fixed.status, 0);
    EXPECT_EQ(lines_of(fixed.out).size(), 13u) << fixed.out;
    const DiskRun check = run_disk({"check", image.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    const Bytes after = read_file(image);
    EXPECT_EQ(files_of(after), sound_files);
    EXPECT_EQ(run_disk({"repair", image.string()}).out, "");
    REQUIRE_IMGTOOL();
    const ImgtoolResult listing = run_imgtool({"dir", "coco_jvc_rsdos", image.string()});
    EXPECT_EQ(listing.status, 0) << listing.output;
    EXPECT_NE(listing.output.find("6 File(s)"), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("142848 bytes free"), std::string::npos) << listing.output;
}

// check and repair judge a disk that also holds OS-9 alike: what no file
// reaches is OS-9's, which check notes and repair keeps.
TEST(RepairCommand, CheckAgreesWithRepairOnAHalfOs9Disk) {
    const TempDir dir;
    const fs::path image = dir.path() / "disk.dsk";
    Bytes bytes = two_file_disk();
    reserve_os9_half(bytes);
    write_file(image, bytes);
    const DiskRun check = run_disk({"check", image.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "note: 12 granules no file reaches are kept for the OS-9 file system\n");
    EXPECT_EQ(check.err, "");
    const DiskRun repair = run_disk({"repair", image.string()});
    EXPECT_EQ(repair.status, 0);
    EXPECT_EQ(repair.out, "");
}

}  // namespace
}  // namespace vk::test
