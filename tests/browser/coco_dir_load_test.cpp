#include <gtest/gtest.h>

#include <string>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocofs/coco_disk.h"
#include "cocofs/granule_chain.h"
#include "platform/disk/diskette_types.h"
#include "platform/terminal/text_screen.h"
#include "settings/globals.h"
#include "support/dir_fixtures.h"

namespace vk::test {
namespace {

std::string screen_text(int row, int col, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(host::text_screen().char_at(row, col + i));
    return text;
}

class CocoDirLoad : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        host::text_screen_reset();
        reset_store_state();
        reset_browser_state();
        settings.files_max = 9999;
        settings.store_bytes = 9999L * DIR_RECORD_BYTES;
    }
    void TearDown() override {
        reset_store_state();
        CocoDiskTest::TearDown();
    }
    long size_of(unsigned i) {
        store_read(i);
        return dir_store.work_record.coco.size;
    }
};

TEST_F(CocoDirLoad, FreshDiskShowsNoFilesAndSixtyEightGranules) {
    write_blank_image();
    browser_state.current_index = 7;
    show_coco_directory();
    EXPECT_EQ(dir_store.files_loaded, 0u);
    EXPECT_EQ(dir_store.loaded_side, Side::COCO);
    EXPECT_EQ(browser_state.current_index, 1u);
    EXPECT_EQ(screen_text(5, 1, 20), "COCO Directory of B:");
    EXPECT_EQ(screen_text(5, 66, 13), "68 grans free");
    EXPECT_EQ(screen_text(5, 65, 1), " ");
    EXPECT_EQ(screen_text(14, 66, 12), "Loaded:    0");
}

TEST_F(CocoDirLoad, RecordsKeepDirectoryOrderSkippingDeletedEntries) {
    CocoImage disk;
    disk.file("FIRST   BAS", 10).file("GONE    DAT", 10).delete_last().file("SECOND  TXT", 20, 3, 0xFF);
    disk.file("THIRD   BIN", 30, 2);
    write_image(disk.bytes);
    load_coco_directory();
    ASSERT_EQ(dir_store.files_loaded, 3u);
    EXPECT_EQ(record_name(1), "FIRST   BAS");
    EXPECT_EQ(record_name(2), "SECOND  TXT");
    EXPECT_EQ(dir_store.work_record.coco.file_type, 3);
    EXPECT_EQ(dir_store.work_record.coco.ascii_flag, 0xFF);
    EXPECT_EQ(record_name(3), "THIRD   BIN");
    EXPECT_EQ(dir_store.work_record.coco.first_granule, 3);
    EXPECT_EQ(screen_text(14, 66, 12), "Loaded:    3");
}

TEST_F(CocoDirLoad, AFullDirectoryLoadsAll128AndReadsNoSectorBeyond18) {
    CocoImage disk;
    for (int i = 0; i < 128; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "F%03d    DAT", i);
        disk.entry(name, 1, 0, 1);
    }
    gat_of(disk.bytes)[0] = 0xC1;
    write_image(disk.bytes);
    fail_when(nullptr);
    load_coco_directory();
    EXPECT_EQ(dir_store.files_loaded, 128u);
    for (const host::DiskCall& call : calls) {
        if (call.op == host::DiskOp::Read) {
            EXPECT_LE(call.sector, 18);
        }
    }
    EXPECT_EQ(record_name(128), "F127    DAT");
}

TEST_F(CocoDirLoad, SizesFollowTheChainAndTheLastSectorCount) {
    CocoImage disk;
    // Three granules, last granule 0xC4, 100 bytes in the last sector.
    disk.entry("EXAMPLE BIN", 2, 0, 100);
    gat_of(disk.bytes)[0] = 1;
    gat_of(disk.bytes)[1] = 2;
    gat_of(disk.bytes)[2] = 0xC4;
    disk.entry("ONESECT DAT", 1, 3, 256);  // 0xC1, 256 bytes
    gat_of(disk.bytes)[3] = 0xC1;
    disk.entry("EMPTY   TXT", 3, 4, 256);  // as our own writing leaves an empty file
    gat_of(disk.bytes)[4] = 0xC0;
    disk.entry("EMPTY2  TXT", 3, 5, 0);  // as other tools leave one: never negative
    gat_of(disk.bytes)[5] = 0xC0;
    write_image(disk.bytes);
    load_coco_directory();
    ASSERT_EQ(dir_store.files_loaded, 4u);
    EXPECT_EQ(size_of(1), 5476);
    EXPECT_EQ(size_of(2), 256);
    EXPECT_EQ(size_of(3), 0);
    EXPECT_EQ(size_of(4), 0);
}

TEST_F(CocoDirLoad, DamagedChainsEndAndAgreeWithTheChainWalkOfReading) {
    CocoImage disk;
    disk.entry("LOOP    BIN", 2, 10, 50);  // 10 -> 11 -> 10 ...
    gat_of(disk.bytes)[10] = 11;
    gat_of(disk.bytes)[11] = 10;
    disk.entry("WILD    BIN", 2, 12, 50);  // 12 -> 90: outside the table
    gat_of(disk.bytes)[12] = 90;
    disk.entry("OUTSIDE BIN", 2, 200, 50);  // starts outside the table
    write_image(disk.bytes);
    load_coco_directory();
    ASSERT_EQ(dir_store.files_loaded, 3u);
    const GranuleTable table = coco_disk().granule_table;
    EXPECT_EQ(size_of(1), coco_file_size(walk_granule_chain(table, 10, GRANULE_COUNT), 50));
    EXPECT_EQ(size_of(2), coco_file_size(walk_granule_chain(table, 12, GRANULE_COUNT), 50));
    EXPECT_EQ(size_of(3), coco_file_size(walk_granule_chain(table, 200, GRANULE_COUNT), 50));
    EXPECT_GE(size_of(3), 0);
}

TEST_F(CocoDirLoad, StoreSmallerThanTheDirectoryFillsToCapacityAndNoFurther) {
    CocoImage disk;
    for (int i = 0; i < 20; ++i) disk.file("MANY    DAT", 1);
    write_image(disk.bytes);
    settings.files_max = 12;
    settings.store_bytes = 12L * DIR_RECORD_BYTES;
    load_coco_directory();
    EXPECT_EQ(dir_store.files_loaded, 12u);
    EXPECT_EQ(store_capacity(), 12u);
}

TEST_F(CocoDirLoad, ADirectorySectorThatFailsLeavesTheStoreEmpty) {
    // The MS-DOS directory was loaded before; the COCO load fails in sector 4.
    fill_msdos_store({msdos_record("KEEP.TXT", 1), msdos_record("ALSO.TXT", 2)});
    CocoImage disk;
    for (int i = 0; i < 12; ++i) disk.file("PART    DAT", 1);
    write_image(disk.bytes);
    fail_when([](const host::DiskCall& call) {
        return call.op == host::DiskOp::Read && call.track == 17 && call.sector == 4 ? host::DISK_SECTOR_NOT_FOUND : 0;
    });
    const ErrorState state = expect_abort([] { load_coco_directory(); });
    EXPECT_EQ(state.error_type, ERROR_BIOS);
    EXPECT_EQ(state.error_code, host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(state.phrase, PH_LOADING_DIR);
    EXPECT_EQ(dir_store.files_loaded, 0u);
    EXPECT_EQ(screen_text(14, 66, 12), "Loaded:    0");
}

TEST_F(CocoDirLoad, AGranuleTableThatFailsLeavesTheStoreEmptyToo) {
    fill_msdos_store({msdos_record("KEEP.TXT", 1)});
    write_blank_image();
    fail_when([](const host::DiskCall& call) {
        return call.op == host::DiskOp::Read && call.sector == 2 ? host::DISK_TIMEOUT : 0;
    });
    const ErrorState state = expect_abort([] { load_coco_directory(); });
    EXPECT_EQ(state.phrase, PH_READING_GAT);
    EXPECT_EQ(dir_store.files_loaded, 0u);
}

}  // namespace
}  // namespace vk::test
