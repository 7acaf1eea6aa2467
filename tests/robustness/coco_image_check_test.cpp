// The checker of what a failed write-through may leave: it accepts the
// remnants the COCO file system leaves and nothing else.
#include <gtest/gtest.h>

#include <functional>

#include "support/coco_image_check.h"

namespace vk::test {
namespace {

// Two files: KEEP.BAS in granule 0 (100 bytes) and OLD.TXT in granules 1, 2
// (2305 bytes), slots 0 and 1.
Bytes two_file_image() {
    Bytes image = blank_coco_image();
    put_dir_entry(image, 3, 0, "KEEP    BAS", 0, 0, 100);
    put_dir_entry(image, 3, 1, "OLD     TXT", 3, 1, 1);
    std::uint8_t* gat = gat_of(image);
    gat[0] = 0xC1;
    gat[1] = 2;
    gat[2] = 0xC1;
    const Bytes data = test_pattern(3 * 2304);
    std::copy(data.begin(), data.end(), image.begin() + coco_offset(0, 1));
    return image;
}

void set_data(Bytes& image, int granule, std::uint8_t value) {
    image[coco_offset(granule / 2, (granule % 2) * 9 + 1)] = value;
}

TEST(CocoImageCheck, AcceptsTheRemnantsOfAFailureAndNothingElse) {
    const WriteThroughAllowance copy_new{{"OLD.TXT"}, {"NEW.BIN", "OLD.TXT"}, {{"NEW.BIN", Bytes(10, 0x5A)}}, false};
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        bool sound;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing changed", [](Bytes&) {}, true},
        {"old file deleted, its granules freed",
         [](Bytes& im) { im[coco_offset(17, 3) + 32] = 0; gat_of(im)[1] = gat_of(im)[2] = 0xFF; }, true},
        {"old file deleted, the table write failed", [](Bytes& im) { im[coco_offset(17, 3) + 32] = 0; }, true},
        {"new file being written: byte count 0, last granule 0xFE",
         [](Bytes& im) {
             put_dir_entry(im, 3, 2, "NEW     BIN", 2, 3, 0);
             gat_of(im)[3] = 4;
             gat_of(im)[4] = 0xFE;
             set_data(im, 3, 1);
         }, true},
        {"one granule taken but not linked", [](Bytes& im) { gat_of(im)[9] = 0xFE; set_data(im, 9, 1); }, true},
        {"new file finished with what was written",
         [](Bytes& im) {
             put_dir_entry(im, 3, 2, "NEW     BIN", 2, 3, 10);
             gat_of(im)[3] = 0xC1;
             std::fill_n(im.begin() + coco_offset(1, 10), 10, 0x5A);
         }, true},
        {"new file finished with other data",
         [](Bytes& im) {
             put_dir_entry(im, 3, 2, "NEW     BIN", 2, 3, 10);
             gat_of(im)[3] = 0xC1;
         }, false},
        {"two granules taken that no chain reaches",
         [](Bytes& im) { gat_of(im)[9] = 0xFE; gat_of(im)[10] = 0xFE; }, false},
        {"a kept file gone", [](Bytes& im) { im[coco_offset(17, 3)] = 0; }, false},
        {"a kept file's entry changed", [](Bytes& im) { im[coco_offset(17, 3) + 11] = 2; }, false},
        {"a kept file's data changed", [](Bytes& im) { set_data(im, 0, 0); }, false},
        {"a free granule's data changed", [](Bytes& im) { set_data(im, 20, 0); }, false},
        {"a free granule marked used", [](Bytes& im) { gat_of(im)[20] = 0xC3; }, false},
        {"a granule in two chains",
         [](Bytes& im) { put_dir_entry(im, 3, 2, "NEW     BIN", 2, 0, 0); }, false},
        {"a chain that loops", [](Bytes& im) { gat_of(im)[2] = 1; }, false},
        {"a file that was not to be made",
         [](Bytes& im) { put_dir_entry(im, 3, 2, "OTHER   BIN", 2, 3, 0); gat_of(im)[3] = 0xFE; }, false},
        {"the table sector past the table changed", [](Bytes& im) { gat_of(im)[100] = 0; }, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Bytes before = two_file_image();
        Bytes after = before;
        c.change(after);
        const auto problems = write_through_problems(before, after, copy_new);
        EXPECT_EQ(problems.empty(), c.sound) << c.what << (problems.empty() ? "" : ": " + problems.front());
    }
}

// What a failed write that took its file back may leave, under the
// allowance of an operation that takes back, and what it must not.
TEST(CocoImageCheck, AcceptsATakenBackFileAndCleanUpOnlyWhenItIsClean) {
    const WriteThroughAllowance copy_new{{"OLD.TXT"}, {"NEW.BIN", "OLD.TXT"}, {{"NEW.BIN", Bytes(10, 0x5A)}}};
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        bool sound;       // for write_through_problems
        bool cleaned_up;  // for cleaned_up_problems
    };
    // clang-format off
    const Case cases[] = {
        {"nothing changed", [](Bytes&) {}, true, true},
        {"new file taken back: entry deleted, its granule free with data in it",
         [](Bytes& im) {
             put_dir_entry(im, 3, 2, "NEW     BIN", 2, 3, 0);
             im[coco_offset(17, 3) + 64] = 0;
             set_data(im, 3, 1);
         }, true, true},
        {"new file being written: byte count 0, last granule 0xFE",
         [](Bytes& im) {
             put_dir_entry(im, 3, 2, "NEW     BIN", 2, 3, 0);
             gat_of(im)[3] = 0xFE;
         }, true, false},
        {"one granule taken but not linked", [](Bytes& im) { gat_of(im)[9] = 0xFE; }, true, false},
        {"old file deleted, the table write failed", [](Bytes& im) { im[coco_offset(17, 3) + 32] = 0; }, true, false},
        {"old file deleted, its granules freed",
         [](Bytes& im) { im[coco_offset(17, 3) + 32] = 0; gat_of(im)[1] = gat_of(im)[2] = 0xFF; }, true, true},
        {"an entry of another name deleted in a free slot",
         [](Bytes& im) {
             put_dir_entry(im, 3, 2, "OTHER   BIN", 2, 3, 0);
             im[coco_offset(17, 3) + 64] = 0;
         }, false, true},
        {"a granule in two chains", [](Bytes& im) { put_dir_entry(im, 3, 2, "NEW     BIN", 2, 0, 10); }, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Bytes before = two_file_image();
        Bytes after = before;
        c.change(after);
        const auto problems = write_through_problems(before, after, copy_new);
        EXPECT_EQ(problems.empty(), c.sound) << c.what << (problems.empty() ? "" : ": " + problems.front());
        const auto left = cleaned_up_problems(before, after);
        EXPECT_EQ(left.empty(), c.cleaned_up) << c.what << (left.empty() ? "" : ": " + left.front());
    }
}

TEST(CocoImageCheck, ReadsFilesByTheLayoutsRules) {
    const Bytes image = two_file_image();
    const auto files = image_files(image);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].name, "OLD.TXT");
    EXPECT_EQ(files[1].chain, (std::vector<int>{1, 2}));
    const Bytes pattern = test_pattern(3 * 2304);
    EXPECT_EQ(image_file_data(image, files[1]), Bytes(pattern.begin() + 2304, pattern.begin() + 2304 + 2305));
    EXPECT_EQ(image_file_data(image, files[0]).size(), 100u);
}

}  // namespace
}  // namespace vk::test
