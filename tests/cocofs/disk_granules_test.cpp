// 40-track diskettes as other tools write them: a table of 78 granules,
// granules 68 to 77 on tracks 35 to 39. Their chains are followed wherever
// a file is listed, read, copied or erased, and free space and new files
// use all 78.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "browser/dir_store.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_table.h"
#include "support/coco_disk.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long SMALL_SIZE = 6L * 2304;  // granules 0-5, so BIG.BIN runs 6 to 71
constexpr long BIG_SIZE = 150000;

ImgtoolResult imgtool_ok(const std::vector<std::string>& args) {
    const ImgtoolResult result = run_imgtool(args);
    EXPECT_EQ(result.status, 0) << result.output;
    return result;
}

// A 40-track image made by imgtool with SMALL.BIN and then BIG.BIN, whose
// chain imgtool continues past granule 67 into granules 68 to 71.
void make_forty_track_image(const fs::path& image, const fs::path& work) {
    imgtool_ok({"create", "coco_jvc_rsdos", image.string(), "--tracks=40"});
    write_file(work / "small.bin", test_pattern(SMALL_SIZE, 1));
    write_file(work / "big.bin", test_pattern(BIG_SIZE, 2));
    imgtool_ok({"put", "coco_jvc_rsdos", image.string(), (work / "small.bin").string(), "SMALL.BIN"});
    imgtool_ok({"put", "coco_jvc_rsdos", image.string(), (work / "big.bin").string(), "BIG.BIN"});
}

// How long a granule table is, from its bytes and the tracks the image
// holds: the bytes after the table's end are 0x00 (Disk BASIC) or run to the
// sector's end (a tool that fills it with 0xFF).
TEST(GranuleCount, FollowsTheTableBytesAndTheTracks) {
    struct Case {
        const char* what;
        int tracks;
        std::vector<std::pair<int, int>> bytes;  // granule, value; the rest 0x00
        int granules;
    };
    const Case cases[] = {
        {"35 tracks, zeros after the table", 35, {{0, 0xFF}, {67, 0xFF}}, 68},
        {"40 tracks, zeros after granule 67", 40, {{0, 0xFF}, {67, 0xFF}}, 68},
        {"40 tracks, ten more granules", 40, {{68, 0xFF}, {77, 0xFF}}, 78},
        {"40 tracks, granule 68 linking to granule 0", 40, {{68, 0x00}, {69, 0xFF}, {77, 0xC1}}, 78},
        {"35 tracks cannot hold a longer table", 35, {{68, 0xFF}, {77, 0xFF}}, 68},
    };
    for (const Case& c : cases) {
        GranuleTable table{};
        for (int granule = 0; granule < 68; ++granule) table[static_cast<std::size_t>(granule)] = 0xFF;
        for (const auto& [granule, value] : c.bytes)
            table[static_cast<std::size_t>(granule)] = static_cast<std::uint8_t>(value);
        EXPECT_EQ(granule_count_of(table, c.tracks), c.granules) << c.what;
    }
}

class FortyTracks : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_IMGTOOL();
        make_forty_track_image(image, s.root);
        s.mount('B', image);
        const Bytes bytes = read_file(image);
        ASSERT_EQ(bytes.size(), 40u * 18 * 256);
        ASSERT_EQ(gat_of(bytes)[67], 68) << "imgtool no longer runs the chain past granule 67";
    }
    Scenario s;
    fs::path image = s.path("coco.dsk");
};

TEST_F(FortyTracks, AWildcardCopyBringsTheWholeFileAcrossAsImgtoolReadsIt) {
    pick_pattern(copy_from(s, 'c'), "*.*");
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 2 file(s) selected by wildcard, 2 file(s) copied (????????.??\?)");
    const fs::path got = s.path("got.bin");
    imgtool_ok({"get", "coco_jvc_rsdos", image.string(), "BIG.BIN", got.string()});
    EXPECT_EQ(read_file(s.msdos / "BIG.BIN"), read_file(got));
    EXPECT_EQ(read_file(s.msdos / "BIG.BIN"), test_pattern(BIG_SIZE, 2));
    EXPECT_EQ(read_file(s.msdos / "SMALL.BIN"), test_pattern(SMALL_SIZE, 1));
    // The listing the copy picked from showed the whole size.
    store_read(2);
    EXPECT_EQ(dir_store.work_record.coco.size, BIG_SIZE);
}

TEST_F(FortyTracks, EraseFreesEveryGranuleOfTheChainAndImgtoolAgrees) {
    pick(erase_on(s, 'c'), 1);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " COCO file BIG.BIN erased");
    const Bytes bytes = read_file(image);
    for (int g = 6; g < 78; ++g) EXPECT_EQ(gat_of(bytes)[g], 0xFF) << g;
    EXPECT_EQ(count_free_granules(), 72);
    long bytes_free = 0;
    EXPECT_EQ(imgtool_dir(image, bytes_free).size(), 1u);
    EXPECT_EQ(bytes_free, 72L * 2304);  // imgtool counts the ten extra granules as well
}

class FortyTrackSpace : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        REQUIRE_IMGTOOL();
        imgtool_ok({"create", "coco_jvc_rsdos", image.string(), "--tracks=40"});
    }
};

TEST_F(FortyTrackSpace, FreeSpaceAndNewFilesUseAllItsTableHolds) {
    EXPECT_EQ(count_free_granules(), 78);
    const Bytes whole = test_pattern(78L * 2304, 5);
    write_coco_file("WHOLE.BIN", whole, COCO_MACHINE_LANGUAGE);
    EXPECT_EQ(count_free_granules(), 0);
    for (int g = 68; g < 78; ++g) EXPECT_NE(gat_of(image_bytes())[g], 0xFF) << g;
    const ErrorState full = expect_abort([] { write_coco_file("MORE.BIN", Bytes(1, 1), COCO_MACHINE_LANGUAGE); });
    EXPECT_EQ(full.error_code, PE_DISK_FULL);
    coco_release_all();
    const fs::path got = dir.path() / "got.bin";
    imgtool_ok({"get", "coco_jvc_rsdos", image.string(), "WHOLE.BIN", got.string()});
    EXPECT_EQ(read_file(got), whole);
}

}  // namespace
}  // namespace vk::test
