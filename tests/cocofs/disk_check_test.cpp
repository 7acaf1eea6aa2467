// The disk check on crafted images, one problem each, and on disks that
// Disk BASIC and other tools wrote, which are sound.
#include "cocofs/disk_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/coco_image_check.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"

namespace vk::test {
namespace {

// A.BAS in granules 0, 1 (2304 + 100 bytes), B.BAS in granule 2 (10 bytes).
Bytes two_file_image() {
    Bytes image = blank_coco_image();
    put_dir_entry(image, 3, 0, "A       BAS", 0, 0, 100);
    put_dir_entry(image, 3, 1, "B       BAS", 0, 2, 10);
    std::uint8_t* gat = gat_of(image);
    gat[0] = 1;
    gat[1] = 0xC1;
    gat[2] = 0xC1;
    return image;
}

std::uint8_t* entry_of(Bytes& image, int index) { return image.data() + coco_offset(17, 3) + 32 * index; }

struct ProblemCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::vector<std::string> problems;
    std::vector<std::string> notes = {};
};

TEST(DiskCheck, EachProblemGetsItsOwnLine) {
    // clang-format off
    const ProblemCase cases[] = {
        {"sound", [](Bytes&) {}, {}},
        {"a chain that loops", [](Bytes& im) { gat_of(im)[1] = 0; },
         {"A.BAS: granule chain loops back to granule 0"}},
        {"a cross-link is a note, no problem",
         [](Bytes& im) { entry_of(im, 1)[13] = 1; gat_of(im)[2] = 0xFF; },
         {},
         {"granule 1 is in the chains of A.BAS and B.BAS"}},
        {"a granule used by no file", [](Bytes& im) { gat_of(im)[5] = 0xC3; },
         {"granule 5 is marked used (0xC3) but in no file's chain"}},
        {"a reserved granule no file reaches", [](Bytes& im) { gat_of(im)[6] = 0xFE; },
         {"granule 6 is reserved but in no file's chain"}},
        {"a chain leaving the disk", [](Bytes& im) { gat_of(im)[0] = 70; gat_of(im)[1] = 0xFF; },
         {"A.BAS: granule chain leaves the disk at granule 70"}},
        {"a first granule off the disk", [](Bytes& im) { entry_of(im, 1)[13] = 80; gat_of(im)[2] = 0xFF; },
         {"B.BAS: granule chain leaves the disk at granule 80"}},
        {"an end value Disk BASIC never writes", [](Bytes& im) { gat_of(im)[2] = 0xCB; },
         {"B.BAS: granule chain ends on table value 0xCB"}},
        {"a file never finished", [](Bytes& im) { gat_of(im)[2] = 0xFE; },
         {"B.BAS: last granule still reserved, the file was never finished"}},
        {"an impossible type", [](Bytes& im) { entry_of(im, 1)[11] = 7; },
         {"B.BAS: file type 7 is not one of 0 to 3"}},
        {"an impossible ASCII flag", [](Bytes& im) { entry_of(im, 1)[12] = 0x12; },
         {"B.BAS: ASCII flag 0x12 is neither 0x00 nor 0xFF"}},
        {"an impossible byte count", [](Bytes& im) { entry_of(im, 1)[14] = 1; entry_of(im, 1)[15] = 44; },
         {"B.BAS: last sector holds 300 bytes, more than a sector"}},
        {"a deleted entry's stale chain is no file",
         [](Bytes& im) { entry_of(im, 1)[0] = 0; gat_of(im)[2] = 0xFF; gat_of(im)[1] = 2; gat_of(im)[2] = 0xC1; },
         {}},
        {"entries after the directory's end are no files",
         [](Bytes& im) { entry_of(im, 2)[0] = 0xFF; put_dir_entry(im, 3, 3, "LOST    BAS", 9, 60, 999); },
         {}},
    };
    // clang-format on
    for (const ProblemCase& c : cases) {
        Bytes image = two_file_image();
        c.damage(image);
        EXPECT_EQ(disk_problems(image), c.problems) << c.what;
        EXPECT_EQ(disk_notes(image), c.notes) << c.what;
    }
}

TEST(DiskCheck, EveryRealDiskBasicDiskIsSound) {
    for (const char* fixture : {"SAMPLE.DSK", "68FILES.DSK"}) {
        const Bytes image = read_file(std::filesystem::path(VESKAROT_SOURCE_DIR) / "tests/fixtures" / fixture);
        EXPECT_EQ(disk_problems(image), std::vector<std::string>{}) << fixture;
    }
}

TEST(DiskCheck, ADiskImgtoolFilledIsSound) {
    REQUIRE_IMGTOOL();
    const TempDir dir;
    const auto image = dir.path() / "other.dsk";
    ASSERT_EQ(run_imgtool({"create", "coco_jvc_rsdos", image.string()}).status, 0);
    for (const long size : {0L, 1L, 256L, 2304L, 7000L}) {
        const auto file = dir.path() / ("F" + std::to_string(size));
        write_file(file, test_pattern(size));
        ASSERT_EQ(
            run_imgtool({"put", "coco_jvc_rsdos", image.string(), file.string(), "F" + std::to_string(size) + ".BIN"})
                .status,
            0);
    }
    ASSERT_EQ(run_imgtool({"del", "coco_jvc_rsdos", image.string(), "F256.BIN"}).status, 0);
    EXPECT_EQ(disk_problems(read_file(image)), std::vector<std::string>{});
}

}  // namespace
}  // namespace vk::test
