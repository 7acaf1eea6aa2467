#include <gtest/gtest.h>

#include <vector>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_chain.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

using host::DiskOp;

struct WalkCase {
    const char* what;
    std::vector<std::pair<int, int>> table;  // granule, value; the rest free
    int first;
    std::vector<int> chain;
    int last_value;
    bool damaged;
};

TEST(GranuleChain, WalksEndWithinTheTableWhateverItHolds) {
    std::vector<std::pair<int, int>> all68;
    std::vector<int> all68_chain;
    for (int g = 0; g < 67; ++g) all68.push_back({g, g + 1});
    all68.push_back({67, 0xC9});
    for (int g = 0; g < 68; ++g) all68_chain.push_back(g);
    std::vector<std::pair<int, int>> circle = all68;
    circle.back() = {67, 0};  // 68 granules, then round again

    const WalkCase cases[] = {
        {"one granule", {{5, 0xC3}}, 5, {5}, 0xC3, false},
        {"three granules", {{0, 9}, {9, 2}, {2, 0xC9}}, 0, {0, 9, 2}, 0xC9, false},
        {"ends at a reserved granule", {{3, 0xFE}}, 3, {3}, 0xFE, false},
        {"ends at a free granule", {{3, 4}}, 3, {3, 4}, 0xFF, false},
        {"all 68 granules", all68, 0, all68_chain, 0xC9, false},
        {"loop onto itself", {{7, 7}}, 7, {7}, 7, true},
        {"loop of two", {{5, 6}, {6, 5}}, 5, {5, 6}, 5, true},
        {"68 granules in a circle", circle, 0, all68_chain, 0, true},
        {"value 68", {{1, 68}}, 1, {1}, 68, true},
        {"value 0xBF", {{1, 2}, {2, 0xBF}}, 1, {1, 2}, 0xBF, true},
        {"first granule 68", {}, 68, {}, 68, true},
        {"first granule 0xFF", {}, 0xFF, {}, 0xFF, true},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        GranuleTable table;
        table.fill(0xFF);
        for (int g = 68; g < 256; ++g) table[g] = static_cast<std::uint8_t>(g);  // bait past the table
        for (auto [granule, value] : c.table) table[granule] = static_cast<std::uint8_t>(value);
        const ChainWalk walk = walk_granule_chain(table, c.first, GRANULE_COUNT);
        ASSERT_EQ(walk.granules, static_cast<int>(c.chain.size()));
        for (int i = 0; i < walk.granules; ++i) EXPECT_EQ(walk.chain[i], c.chain[i]);
        EXPECT_EQ(walk.last_value, c.last_value);
        EXPECT_EQ(walk.damaged, c.damaged);
    }
}

TEST(GranuleChain, SizeFollowsTheRuleButIsNeverNegativeNorBeyondTheChain) {
    struct Case {
        const char* what;
        int granules;
        int last_value;
        bool damaged;
        int last_bytes;
        long size;
    };
    const Case cases[] = {
        {"three granules, 4 sectors, 100 bytes", 3, 0xC4, false, 100, 5476},
        {"empty file of ours", 1, 0xC0, false, 256, 0},
        {"empty file of other tools", 1, 0xC0, false, 0, 0},
        {"Disk BASIC's empty file", 1, 0xC1, false, 0, 0},
        {"one full sector", 1, 0xC1, false, 256, 256},
        {"one full granule", 1, 0xC9, false, 256, 2304},
        {"2305 bytes", 2, 0xC1, false, 1, 2305},
        {"more sectors than a granule", 2, 0xCA, false, 1, 4608},
        {"unfinished write (reserved, count 0)", 3, 0xFE, false, 0, 3 * 2304},
        {"loop after two granules", 2, 5, true, 77, 2 * 2304},
        {"first granule outside the table", 0, 200, true, 77, 0},
    };
    for (const Case& c : cases) {
        ChainWalk walk;
        walk.granules = c.granules;
        walk.last_value = c.last_value;
        walk.damaged = c.damaged;
        EXPECT_EQ(coco_file_size(walk, c.last_bytes), c.size) << c.what;
    }
}

class DamagedChain : public CocoDiskTest {
protected:
    // A disk whose file LOOP.DAT runs 10 -> 11 -> 10 and BAD.DAT 20 -> 100,
    // and whose granules hold their own number in every byte.
    void SetUp() override {
        CocoDiskTest::SetUp();
        disk = blank_coco_image();
        for (int g = 0; g < 68; ++g) {
            std::fill_n(disk.begin() + coco_offset(granule_track(g), granule_first_sector(g)), 2304,
                        static_cast<std::uint8_t>(g));
        }
        put_dir_entry(disk, 3, 0, "LOOP    DAT", 1, 10, 256);
        put_dir_entry(disk, 3, 1, "BAD     DAT", 1, 20, 256);
        put_dir_entry(disk, 3, 2, "OUTSIDE DAT", 1, 90, 256);
        gat_of(disk)[10] = 11;
        gat_of(disk)[11] = 10;
        gat_of(disk)[20] = 100;
        for (int i = 68; i < 256; ++i) gat_of(disk)[i] = 0x21;
        write_image(disk);
    }
    Bytes read_all(const char* name) {
        const int slot = coco_open(name, COCO_READ_MODE);
        Bytes out(100000);
        out.resize(static_cast<std::size_t>(coco_read_block(slot, out.data(), 100000)));
        EXPECT_EQ(coco_read_byte(slot), -1);
        coco_close(slot);
        return out;
    }
    Bytes disk;
};

TEST_F(DamagedChain, ReadingEndsWithTheFileNamedAndNothingRead) {
    for (const char* name : {"loop.dat", "bad.dat", "outside.dat"}) {
        SCOPED_TRACE(name);
        const ErrorState error = expect_abort([&] { read_all(name); });
        EXPECT_EQ(error.error_type, ERROR_PROGRAM);
        EXPECT_EQ(error.error_code, PE_DAMAGED_COCO_FILE);
        EXPECT_EQ(error.phrase, PH_READING);
        EXPECT_EQ(error.bad_name, name);
        coco_release_all();
    }
    for (const host::DiskCall& call : calls) EXPECT_EQ(call.track, 17);
    EXPECT_EQ(image_bytes(), disk);
}

TEST_F(DamagedChain, DeleteFreesTheWalkedGranulesAndNothingPastTheTable) {
    delete_coco_file("loop.dat");
    delete_coco_file("bad.dat");
    delete_coco_file("outside.dat");
    Bytes expected = disk;
    gat_of(expected)[10] = 0xFF;
    gat_of(expected)[11] = 0xFF;
    gat_of(expected)[20] = 0xFF;
    for (int index = 0; index < 3; ++index) expected[coco_offset(17, 3) + 32 * index] = 0x00;
    EXPECT_EQ(image_bytes(), expected);
}

}  // namespace
}  // namespace vk::test
