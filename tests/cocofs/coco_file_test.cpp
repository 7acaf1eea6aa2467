#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cocodisk/coco_disk_lock.h"
#include "cocodisk/coco_format.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/image_journal.h"
#include "support/coco_disk.h"
#include "support/state_probes.h"

namespace vk::test {
namespace {

using host::DiskOp;

class CocoFiles : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        write_blank_image();
    }
    void write_coco(const char* name, const Bytes& data, int type = COCO_MACHINE_LANGUAGE) {
        write_coco_file(name, data, type);
    }
    Bytes read_coco(const char* name) {
        const int slot = coco_open(name, COCO_READ_MODE);
        Bytes data;
        for (int byte; (byte = coco_read_byte(slot)) >= 0;) data.push_back(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(coco_read_byte(slot), -1);
        coco_close(slot);
        return data;
    }
    int data_reads() const {
        int n = 0;
        for (const host::DiskCall& call : calls) n += call.op == DiskOp::Read && call.track != 17 ? 1 : 0;
        return n;
    }
};

TEST_F(CocoFiles, CloseRecordsTheLastGranuleAndByteCount) {
    struct Case {
        long bytes;
        int granules;
        int last_value;
        int last_bytes;
    };
    const Case cases[] = {
        {0, 1, 0xC0, 256},    {1, 1, 0xC1, 1},    {256, 1, 0xC1, 256},  {257, 1, 0xC2, 1},
        {2304, 1, 0xC9, 256}, {2305, 2, 0xC1, 1}, {4608, 2, 0xC9, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        write_blank_image();
        const Bytes data = test_pattern(c.bytes);
        write_coco("table.bin", data);
        const Bytes disk = image_bytes();
        const std::uint8_t* entry = dir_entry_of(disk, 3, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry), 11), "TABLE   BIN");
        EXPECT_EQ(entry[11], 2);
        EXPECT_EQ(entry[12], 0x00);
        EXPECT_EQ(entry[13], 0);
        EXPECT_EQ(stored_last_bytes(entry), c.last_bytes);
        // The chain, followed in the image's own table: granules 0, 1, ...
        const std::uint8_t* gat = gat_of(disk);
        for (int g = 0; g + 1 < c.granules; ++g) EXPECT_EQ(gat[g], g + 1);
        EXPECT_EQ(gat[c.granules - 1], c.last_value);
        for (int g = c.granules; g < 68; ++g) EXPECT_EQ(gat[g], 0xFF);
        for (long i = 0; i < c.bytes; ++i) {
            const int g = static_cast<int>(i / 2304);
            const long at = coco_offset(granule_track(g), granule_first_sector(g)) + i % 2304;
            ASSERT_EQ(disk[at], data[i]) << i;
        }
        EXPECT_EQ(read_coco("TABLE.BIN"), data);
        EXPECT_EQ(coco_open_slot_count(), 0);
    }
}

TEST_F(CocoFiles, TheFirstFullBufferIsWrittenWhenTheNextByteArrives) {
    const Bytes data = test_pattern(2305);
    const int slot = coco_open("two.bin", COCO_MACHINE_LANGUAGE);
    EXPECT_EQ(stored_last_bytes(dir_entry_of(image_bytes(), 3, 0)), 0);  // entry made at open
    coco_write_block(slot, data.data(), 2304);
    EXPECT_EQ(count(DiskOp::Write) - 2, 0);  // only the table and the entry so far
    EXPECT_EQ(coco_write_byte(slot, data[2304]), data[2304]);
    Bytes disk = image_bytes();
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 2304, disk.begin() + coco_offset(0, 1)));
    EXPECT_EQ(gat_of(disk)[0], 0xFE);
    EXPECT_EQ(gat_of(disk)[1], 0xFF);
    coco_close(slot);
    disk = image_bytes();
    EXPECT_EQ(gat_of(disk)[0], 1);
    EXPECT_EQ(gat_of(disk)[1], 0xC1);
    EXPECT_EQ(disk[coco_offset(0, 10)], data[2304]);
}

TEST_F(CocoFiles, ReadingStopsAtTheSize) {
    write_coco("empty.dat", {});
    write_coco("full.bin", test_pattern(2304));
    write_coco("small.txt", test_pattern(100), COCO_ASCII_TEXT);

    calls.clear();
    int slot = coco_open("EMPTY.DAT", COCO_READ_MODE);
    EXPECT_EQ(coco_read_byte(slot), -1);
    EXPECT_EQ(coco_read_byte(slot), -1);
    EXPECT_EQ(data_reads(), 0);  // no granule loaded
    coco_close(slot);

    EXPECT_EQ(read_coco("full.bin"), test_pattern(2304));

    slot = coco_open("small.txt", COCO_READ_MODE);
    Bytes block(23040);
    EXPECT_EQ(coco_read_block(slot, block.data(), 23040), 100);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 100, test_pattern(100).begin()));
    EXPECT_EQ(coco_read_block(slot, block.data(), 23040), 0);
    coco_close(slot);
    EXPECT_EQ(dir_entry_of(image_bytes(), 3, 2)[12], 0xFF);  // type 3 is ASCII
    EXPECT_EQ(dir_entry_of(image_bytes(), 3, 2)[11], 3);
}

TEST_F(CocoFiles, WritingReplacesAFileWhoseGranulesAreFreeFirst) {
    write_coco("a.bin", test_pattern(3 * 2304));
    write_coco("b.bin", test_pattern(10));
    write_coco("a.bin", test_pattern(5, 99));
    const Bytes disk = image_bytes();
    EXPECT_EQ(dir_entry_of(disk, 3, 0)[0], 'A');  // old A's slot, reused
    EXPECT_EQ(dir_entry_of(disk, 3, 0)[13], 0);   // on old A's first granule
    EXPECT_EQ(dir_entry_of(disk, 3, 2)[0], 0xFF);
    EXPECT_EQ(gat_of(disk)[0], 0xC1);
    EXPECT_EQ(gat_of(disk)[3], 0xC1);  // B
    EXPECT_EQ(gat_of(disk)[1], 0xFF);
    EXPECT_EQ(read_coco("a.bin"), test_pattern(5, 99));
    EXPECT_EQ(count_free_granules(), 66);
}

TEST_F(CocoFiles, FourSlotsAtMostAndNotFoundComesFirst) {
    write_coco("one.bin", test_pattern(10));
    int slots[4];
    for (int i = 0; i < 4; ++i) slots[i] = coco_open("one.bin", COCO_READ_MODE);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i], i);
    ErrorState failed = expect_abort([] { coco_open("none.bin", COCO_READ_MODE); });
    EXPECT_EQ(failed.error_type, ERROR_PROGRAM);
    EXPECT_EQ(failed.error_code, PE_FILE_NOT_FOUND);
    EXPECT_EQ(failed.phrase, PH_OPENING);
    failed = expect_abort([] { coco_open("one.bin", COCO_READ_MODE); });
    EXPECT_EQ(failed.error_code, PE_TOO_MANY_COCO_FILES);
    EXPECT_EQ(failed.phrase, PH_OPENING);
    failed = expect_abort([] { coco_open("two.bin", COCO_BASIC_PROGRAM); });
    EXPECT_EQ(failed.error_code, PE_TOO_MANY_COCO_FILES);

    coco_close(2);
    EXPECT_EQ(coco_open("one.bin", COCO_READ_MODE), 2);  // the first empty slot
    coco_close(-1);
    coco_close(4);
    EXPECT_EQ(coco_open_slot_count(), 4);

    calls.clear();
    coco_release_all();
    EXPECT_EQ(coco_open_slot_count(), 0);
    EXPECT_TRUE(calls.empty());
    coco_close(1);  // not open: ignored
}

TEST_F(CocoFiles, AFailedWriteLeavesAnEntryWithCountZeroUntilDeleted) {
    const Bytes data = test_pattern(3000);
    const int slot = coco_open("part.bin", COCO_MACHINE_LANGUAGE);
    coco_write_block(slot, data.data(), 2400);
    fail_when([](const host::DiskCall& call) {
        return call.op == DiskOp::Write && call.track != 17 ? host::DISK_WRITE_PROTECTED : 0;
    });
    const ErrorState failed = expect_abort([&] { coco_close(slot); });
    EXPECT_EQ(failed.error_type, ERROR_BIOS);
    EXPECT_EQ(failed.error_code, host::DISK_WRITE_PROTECTED);
    EXPECT_EQ(failed.phrase, PH_WRITING);
    coco_release_all();
    Bytes disk = image_bytes();
    EXPECT_EQ(stored_last_bytes(dir_entry_of(disk, 3, 0)), 0);
    EXPECT_EQ(gat_of(disk)[0], 1);
    EXPECT_EQ(gat_of(disk)[1], 0xFE);
    fail_when(nullptr);
    delete_coco_file("PART.BIN");
    EXPECT_EQ(count_free_granules(), 68);
}

struct FailureCase {
    const char* what;
    std::function<void()> before;  // runs before the failure is armed
    std::function<void()> action;
    std::function<bool(const host::DiskCall&)> fails;
    Phrase phrase;
};

bool is(const host::DiskCall& call, DiskOp op, int track, int sector = -1) {
    return call.op == op && call.track == track && (sector < 0 || call.sector == sector);
}

TEST_F(CocoFiles, EachDisketteFailureIsReportedWithThePhraseOfItsStep) {
    const auto nothing = [] {};
    const auto open_old = [] { coco_open("old.bin", COCO_READ_MODE); };
    const auto open_new = [] { coco_open("new.bin", COCO_MACHINE_LANGUAGE); };
    const auto new_with_a_byte = [] { coco_write_byte(coco_open("new.bin", COCO_MACHINE_LANGUAGE), 1); };
    const auto close_slot_0 = [] { coco_close(0); };
    // clang-format off
    const FailureCase cases[] = {
        {"reading the table", nothing, open_old,
         [](const host::DiskCall& c) { return is(c, DiskOp::Read, 17, 2); }, PH_READING_GAT},
        {"searching", nothing, open_old,
         [](const host::DiskCall& c) { return is(c, DiskOp::Read, 17, 3); }, PH_READING_DIR},
        {"loading a granule", open_old, [] { coco_read_byte(0); },
         [](const host::DiskCall& c) { return is(c, DiskOp::Read, 0); }, PH_READING},
        {"taking a granule", nothing, open_new,
         [](const host::DiskCall& c) { return is(c, DiskOp::Write, 17, 2); }, PH_WRITING_GAT},
        {"creating the entry", nothing, open_new,
         [](const host::DiskCall& c) { return is(c, DiskOp::Write, 17, 3); }, PH_READING_DIR},
        {"deleting the old file", nothing, [] { coco_open("old.bin", COCO_MACHINE_LANGUAGE); },
         [](const host::DiskCall& c) { return is(c, DiskOp::Write, 17, 3); }, PH_DELETING},
        {"writing a granule", new_with_a_byte, close_slot_0,
         [](const host::DiskCall& c) { return c.op == DiskOp::Write && c.track != 17; }, PH_WRITING},
        {"reading the entry at close", open_new, close_slot_0,
         [](const host::DiskCall& c) { return is(c, DiskOp::Read, 17, 3); }, PH_UPDATING_DIR},
        {"writing the entry at close", open_new, close_slot_0,
         [](const host::DiskCall& c) { return is(c, DiskOp::Write, 17, 3); }, PH_UPDATING_DIR},
        {"linking at close", open_new, close_slot_0,
         [](const host::DiskCall& c) { return is(c, DiskOp::Write, 17, 2); }, PH_WRITING_GAT},
        {"renaming", nothing, [] { rename_coco_file("old.bin", "other.bin"); },
         [](const host::DiskCall& c) { return is(c, DiskOp::Write, 17, 3); }, PH_RENAMING},
    };
    // clang-format on
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        write_blank_image();
        write_coco("old.bin", test_pattern(10));
        reset_error_state();
        c.before();
        fail_when([&](const host::DiskCall& call) { return c.fails(call) ? host::DISK_BAD_CRC : 0; });
        const ErrorState failed = expect_abort(c.action);
        EXPECT_EQ(failed.error_type, ERROR_BIOS);
        EXPECT_EQ(failed.error_code, host::DISK_BAD_CRC);
        EXPECT_EQ(failed.phrase, c.phrase);
        EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
        coco_release_all();
        fail_when(nullptr);
    }
}

TEST_F(CocoFiles, DiskFullWhenAFileGrowsPastTheLastFreeGranule) {
    Bytes disk = blank_coco_image();
    for (int g = 0; g < 67; ++g) gat_of(disk)[g] = 0xC1;
    write_image(disk);
    const int slot = coco_open("big.bin", COCO_MACHINE_LANGUAGE);  // takes granule 67
    const Bytes data = test_pattern(2 * 2304);
    coco_write_block(slot, data.data(), 2 * 2304);
    const ErrorState failed = expect_abort([&] { coco_write_byte(slot, 0); });
    EXPECT_EQ(failed.error_type, ERROR_PROGRAM);
    EXPECT_EQ(failed.error_code, PE_DISK_FULL);
    EXPECT_EQ(failed.phrase, PH_WRITING);
}

// Under a writing operation a failure rolls the diskette back: the granule
// a new file took before the full directory refused it is free again, at
// every try.
TEST_F(CocoFiles, AFullDirectoryCostsTheDiskNothingOnceRolledBack) {
    Bytes disk = blank_coco_image();
    for (int sector = 3; sector <= 18; ++sector) {
        for (int index = 0; index < 8; ++index) put_dir_entry(disk, sector, index, "SAME    DAT", 1, 0, 1);
    }
    write_image(disk);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ErrorState full = expect_abort([] {
            CocoDiskLock lock;
            coco_open("new.dat", COCO_BASIC_DATA);
        });
        EXPECT_EQ(full.error_code, PE_DIRECTORY_FULL);
        EXPECT_EQ(full.phrase, PH_READING_DIR);
        release_coco_disk_lock_after_recovery();
        coco_release_all();
        EXPECT_EQ(count_free_granules(), 68) << "attempt " << attempt;
    }
    EXPECT_EQ(image_bytes(), disk);
    EXPECT_FALSE(std::filesystem::exists(host::journal_path(image, -1)));
}

TEST_F(CocoFiles, FormattedByUsTheDiskIsEmpty) {
    std::filesystem::remove(image);
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    expect_empty_coco_disk();
}

TEST_F(CocoFiles, DiskBasicsSixtyEightEmptyFilesReadAsEmpty) {
    const Bytes fixture = read_file(std::filesystem::path(VESKAROT_SOURCE_DIR) / "tests/fixtures/68FILES.DSK");
    ASSERT_EQ(fixture.size(), 161280u) << "fixture 68FILES.DSK missing";
    write_image(fixture);
    EXPECT_EQ(count_free_granules(), 0);
    for (int i = 0; i < 68; ++i) {
        const std::string name = std::to_string(i) + ".txt";
        SCOPED_TRACE(name);
        const int slot = coco_open(name, COCO_READ_MODE);
        EXPECT_EQ(coco_files[slot]->size, 0);
        EXPECT_EQ(coco_files[slot]->last_granule_sectors, 1);
        EXPECT_EQ(coco_files[slot]->last_sector_bytes, 0);
        EXPECT_EQ(coco_read_byte(slot), -1);
        coco_close(slot);
    }
    EXPECT_EQ(data_reads(), 0);
    EXPECT_EQ(image_bytes(), fixture);
}

}  // namespace
}  // namespace vk::test
