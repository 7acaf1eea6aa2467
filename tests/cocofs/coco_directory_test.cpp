#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "platform/disk/diskette_types.h"
#include "support/coco_disk.h"
#include "support/state_probes.h"

namespace vk::test {
namespace {

using host::DiskOp;

class CocoDirectory : public CocoDiskTest {
protected:
    bool find(const char* text) {
        CocoName name;
        CocoExtension ext;
        normalize_coco_name(text, name);
        normalize_coco_extension(text, ext);
        return find_coco_entry(name, ext);
    }
    // Sector numbers of the calls of one kind on track 17.
    std::vector<int> directory_track_sectors(DiskOp op) const {
        std::vector<int> sectors;
        for (const host::DiskCall& call : calls) {
            if (call.op == op && call.track == 17) sectors.push_back(call.sector);
        }
        return sectors;
    }
};

TEST_F(CocoDirectory, FreshDiskHas68FreeGranulesAndTheFirstFileTakesGranuleZeroAndSlotZero) {
    write_blank_image();
    EXPECT_EQ(count_free_granules(), 68);
    const int slot = coco_open("first.dat", COCO_BASIC_DATA);
    coco_close(slot);
    const Bytes disk = image_bytes();
    EXPECT_EQ(dir_entry_of(disk, 3, 0)[13], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dir_entry_of(disk, 3, 0)), 11), "FIRST   DAT");
    EXPECT_EQ(dir_entry_of(disk, 3, 1)[0], 0xFF);
    EXPECT_EQ(count_free_granules(), 67);
}

TEST_F(CocoDirectory, SearchOnAnEmptyDirectoryReadsOnlySector3) {
    write_blank_image();
    EXPECT_FALSE(find("NOTHERE.BAS"));
    EXPECT_EQ(directory_track_sectors(DiskOp::Read), std::vector<int>{3});
}

TEST_F(CocoDirectory, SearchUpperCasesTheNameButMatchesStoredBytesExactly) {
    Bytes disk = blank_coco_image();
    put_dir_entry(disk, 3, 0, "lower   txt", 3, 0, 1);
    put_dir_entry(disk, 3, 1, "HELLO   BAS", 0, 1, 0x0100);
    put_dir_entry(disk, 4, 5, "LATE    BIN", 2, 2, 0x0080);
    for (int index = 2; index < 8; ++index) put_dir_entry(disk, 3, index, "FILLER  DAT", 1, 3, 1);
    for (int index = 0; index < 5; ++index) put_dir_entry(disk, 4, index, "FILLER  DAT", 1, 3, 1);
    disk[coco_offset(17, 4) + 64] = 0x00;  // a deleted entry is passed over
    write_image(disk);
    EXPECT_TRUE(find("hello.bas"));
    EXPECT_EQ(coco_disk().dir.found_sector, 3);
    EXPECT_EQ(coco_disk().dir.found_index, 1);
    EXPECT_EQ(coco_disk().dir.entry_scratch.last_sector_bytes, 256);  // stored 0x01 0x00
    EXPECT_EQ(coco_disk().dir.entry_scratch.first_granule, 1);
    EXPECT_EQ(std::memcmp(coco_disk().dir.directory_sector.data(), dir_entry_of(disk, 3, 0), 256), 0);
    EXPECT_TRUE(find("late.bin"));
    EXPECT_EQ(coco_disk().dir.found_sector, 4);
    EXPECT_EQ(coco_disk().dir.found_index, 5);
    EXPECT_EQ(coco_disk().dir.entry_scratch.last_sector_bytes, 128);  // stored 0x00 0x80
    EXPECT_FALSE(find("lower.txt"));
    EXPECT_FALSE(find("LOWER.TXT"));
}

TEST_F(CocoDirectory, SearchCoversAllSixteenSectorsOfAFullDirectory) {
    Bytes disk = blank_coco_image();
    for (int sector = 3; sector <= 18; ++sector) {
        for (int index = 0; index < 8; ++index) put_dir_entry(disk, sector, index, "SAME    DAT", 1, 0, 1);
    }
    put_dir_entry(disk, 18, 7, "LAST    DAT", 1, 0, 1);
    write_image(disk);
    EXPECT_TRUE(find("last.dat"));
    EXPECT_EQ(coco_disk().dir.found_sector, 18);
    EXPECT_EQ(coco_disk().dir.found_index, 7);
    EXPECT_FALSE(find("none.dat"));
    EXPECT_EQ(directory_track_sectors(DiskOp::Read).size(), 32u);  // 3..18 twice, no further

    coco_disk().dir.entry_scratch = {};
    const ErrorState full = expect_abort([] { create_coco_entry(); });
    EXPECT_EQ(full.error_type, ERROR_PROGRAM);
    EXPECT_EQ(full.error_code, PE_DIRECTORY_FULL);
    EXPECT_EQ(full.phrase, PH_READING_DIR);
    EXPECT_EQ(image_bytes(), disk);
}

// Disk BASIC looks for a file in sectors 3 to 11 only: a new entry goes
// nowhere else, while a search still finds an entry another tool put later.
TEST_F(CocoDirectory, NewEntriesGoOnlyWhereDiskBasicLooks) {
    struct Case {
        const char* what;
        int deleted_sector;   // a deleted slot (index 3) in this sector; 0 none
        bool later_entry;     // an entry in sector 12 as well
        int expected_sector;  // 0: "Directory is full"
    };
    const Case cases[] = {
        {"sectors 3 to 11 full", 0, false, 0},
        {"full, and an entry of another tool's in sector 12", 0, true, 0},
        {"a deleted slot in sector 7", 7, false, 7},
        {"a deleted slot in sector 11, and one in sector 12", 11, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes disk = blank_coco_image();
        for (int sector = 3; sector <= 11; ++sector) {
            for (int index = 0; index < 8; ++index) put_dir_entry(disk, sector, index, "SAME    DAT", 1, 0, 1);
        }
        if (c.deleted_sector != 0) disk[coco_offset(17, c.deleted_sector) + 3 * 32] = 0x00;
        if (c.later_entry) put_dir_entry(disk, 12, 0, "LATER   DAT", 1, 0, 1);
        write_image(disk);
        if (c.later_entry) {
            EXPECT_TRUE(find("later.dat"));
            EXPECT_EQ(coco_disk().dir.found_sector, 12);
        }
        coco_disk().dir.entry_scratch = {};
        std::memcpy(coco_disk().dir.entry_scratch.name, "NEW     ", 8);
        std::memcpy(coco_disk().dir.entry_scratch.ext, "DAT", 3);
        if (c.expected_sector == 0) {
            const ErrorState full = expect_abort([] { create_coco_entry(); });
            EXPECT_EQ(full.error_code, PE_DIRECTORY_FULL);
            EXPECT_EQ(image_bytes(), disk);
        } else {
            create_coco_entry();
            EXPECT_EQ(coco_disk().dir.found_sector, c.expected_sector);
            EXPECT_EQ(coco_disk().dir.found_index, 3);
        }
    }
}

TEST_F(CocoDirectory, NewEntryReusesTheFirstDeletedSlot) {
    Bytes disk = blank_coco_image();
    put_dir_entry(disk, 3, 0, "ONE     DAT", 1, 0, 1);
    put_dir_entry(disk, 3, 1, "TWO     DAT", 1, 1, 1);
    put_dir_entry(disk, 3, 2, "OLD     DAT", 1, 2, 1);
    disk[coco_offset(17, 3) + 64] = 0x00;
    put_dir_entry(disk, 3, 3, "FOUR    DAT", 1, 3, 1);
    write_image(disk);
    coco_disk().dir.entry_scratch = {};
    std::memcpy(coco_disk().dir.entry_scratch.name, "NEW     ", 8);
    std::memcpy(coco_disk().dir.entry_scratch.ext, "DAT", 3);
    coco_disk().dir.entry_scratch.first_granule = 9;
    create_coco_entry();
    EXPECT_EQ(coco_disk().dir.found_sector, 3);
    EXPECT_EQ(coco_disk().dir.found_index, 2);
    Bytes expected = disk;
    std::memcpy(expected.data() + coco_offset(17, 3) + 64, &coco_disk().dir.entry_scratch, 32);
    EXPECT_EQ(image_bytes(), expected);
}

TEST_F(CocoDirectory, DeleteMarksTheEntryAndFreesTheWholeChainDirectoryFirst) {
    Bytes disk = blank_coco_image();
    put_dir_entry(disk, 3, 0, "KEEP    BAS", 0, 4, 10);
    put_dir_entry(disk, 3, 1, "GONE    BAS", 0, 5, 10);
    gat_of(disk)[4] = 0xC1;
    gat_of(disk)[5] = 6;
    gat_of(disk)[6] = 0xC3;
    disk[coco_offset(17, 2) + 100] = 0x5A;  // past the table: written back as read
    write_image(disk);
    delete_coco_file("gone.bas");
    Bytes expected = disk;
    gat_of(expected)[5] = 0xFF;
    gat_of(expected)[6] = 0xFF;
    expected[coco_offset(17, 3) + 32] = 0x00;  // the rest of the entry stays, first granule too
    EXPECT_EQ(image_bytes(), expected);
    const std::vector<int> written = directory_track_sectors(DiskOp::Write);
    EXPECT_EQ(written, (std::vector<int>{3, 2}));

    calls.clear();
    delete_coco_file("gone.bas");
    delete_coco_file("never.bas");
    EXPECT_EQ(count(DiskOp::Write), 0);
    EXPECT_EQ(image_bytes(), expected);
}

TEST_F(CocoDirectory, DeleteThatFailsAtTheTableWriteLeavesTheEntryDeletedAndGranulesUsed) {
    Bytes disk = blank_coco_image();
    put_dir_entry(disk, 3, 0, "GONE    BAS", 0, 5, 10);
    gat_of(disk)[5] = 0xC1;
    write_image(disk);
    fail_when([](const host::DiskCall& call) {
        return call.op == DiskOp::Write && call.track == 17 && call.sector == 2 ? host::DISK_WRITE_PROTECTED : 0;
    });
    const ErrorState failed = expect_abort([] { delete_coco_file("GONE.BAS"); });
    EXPECT_EQ(failed.error_type, ERROR_BIOS);
    EXPECT_EQ(failed.error_code, host::DISK_WRITE_PROTECTED);
    EXPECT_EQ(failed.phrase, PH_WRITING_GAT);
    const Bytes after = image_bytes();
    EXPECT_EQ(dir_entry_of(after, 3, 0)[0], 0x00);
    EXPECT_EQ(gat_of(after)[5], 0xC1);
}

TEST_F(CocoDirectory, RenameChangesOnlyNameAndExtensionAndAllowsDuplicates) {
    Bytes disk = blank_coco_image();
    put_dir_entry(disk, 3, 0, "FIRST   BAS", 0, 4, 10);
    put_dir_entry(disk, 3, 1, "SECOND  TXT", 3, 7, 200);
    disk[coco_offset(17, 3) + 32 + 20] = 0x99;  // a reserved byte
    write_image(disk);
    rename_coco_file("second.txt", "first.bas");
    Bytes expected = disk;
    std::memcpy(expected.data() + coco_offset(17, 3) + 32, "FIRST   BAS", 11);
    EXPECT_EQ(image_bytes(), expected);
    EXPECT_TRUE(find("FIRST.BAS"));
    EXPECT_EQ(coco_disk().dir.found_index, 0);  // the earlier of the two

    rename_coco_file("missing.bas", "other.bas");
    EXPECT_EQ(image_bytes(), expected);
}

TEST_F(CocoDirectory, AllocationTakesTheLowestFreeGranuleAndWritesTheTable) {
    Bytes disk = blank_coco_image();
    for (int g = 0; g < 68; ++g) gat_of(disk)[g] = 0xC1;
    gat_of(disk)[40] = 0xFF;
    gat_of(disk)[12] = 0xFF;
    write_image(disk);
    read_granule_table();
    EXPECT_EQ(count_free_granules(), 2);
    EXPECT_EQ(allocate_granule(), 12);
    EXPECT_EQ(gat_of(image_bytes())[12], 0xFE);
    EXPECT_EQ(allocate_granule(), 40);
    EXPECT_EQ(count_free_granules(), 0);  // a reserved granule is used
    const ErrorState full = expect_abort([] { allocate_granule(); });
    EXPECT_EQ(full.error_type, ERROR_PROGRAM);
    EXPECT_EQ(full.error_code, PE_DISK_FULL);
    EXPECT_EQ(full.phrase, PH_WRITING);
}

TEST(CocoDirectoryEntry, SwapWordBytesExchangesTheTwoBytes) {
    std::uint8_t field[2] = {0x01, 0x80};
    swap_word_bytes(field);
    EXPECT_EQ(field[0], 0x80);
    EXPECT_EQ(field[1], 0x01);
}

}  // namespace
}  // namespace vk::test
