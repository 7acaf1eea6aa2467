#include <gtest/gtest.h>

#include "cocodisk/coco_geometry.h"
#include "cocodisk/diskette_parameters.h"
#include "cocodisk/sector_io.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/diskette_types.h"
#include "platform/disk/parameter_table_offsets.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

using host::DiskOp;

class SectorIo : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        Bytes disk = blank_coco_image();
        for (int i = 0; i < 256; ++i) disk[coco_offset(3, 7) + i] = static_cast<std::uint8_t>(i);
        write_image(disk);
    }
    // Every call ran under the COCO table, and the system's is back now.
    void expect_coco_table_only_during_calls() const {
        ASSERT_FALSE(vectors_seen.empty());
        for (const std::uint8_t* seen : vectors_seen) EXPECT_EQ(seen, diskette_parameters.coco_table.data());
        EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
    }
};

TEST_F(SectorIo, ReadThatFailsOnceSucceedsAtTheSecondAttempt) {
    int reads = 0;
    fail_when(
        [&](const host::DiskCall& call) { return call.op == DiskOp::Read && ++reads == 1 ? host::DISK_BAD_CRC : 0; });
    Bytes buffer(256, 0);
    EXPECT_EQ(coco_read_sector(1, 0, 3, 7, buffer.data()), 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(buffer[i], i);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, DiskOp::Read);
    EXPECT_EQ(calls[1].op, DiskOp::Reset);
    EXPECT_EQ(calls[1].drive, 1);
    EXPECT_EQ(calls[2].op, DiskOp::Read);
    expect_coco_table_only_during_calls();
}

struct FailingCase {
    const char* what;
    bool writing;
    int status;
};

TEST_F(SectorIo, AFailingSectorIsTriedThreeTimesWithAResetAfterEach) {
    const FailingCase cases[] = {
        {"read, CRC", false, host::DISK_BAD_CRC},
        {"read, no diskette", false, host::DISK_TIMEOUT},
        {"write, write protected", true, host::DISK_WRITE_PROTECTED},
        {"write, seek", true, 0x40},  // a status the images never give
    };
    for (const FailingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DiskOp op = c.writing ? DiskOp::Write : DiskOp::Read;
        fail_when([&](const host::DiskCall& call) { return call.op == op ? c.status : 0; });
        Bytes buffer(256, 0xEE);
        const int status =
            c.writing ? coco_write_sector(1, 0, 3, 7, buffer.data()) : coco_read_sector(1, 0, 3, 7, buffer.data());
        EXPECT_EQ(status, c.status);
        ASSERT_EQ(calls.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(calls[i].op, i % 2 == 0 ? op : DiskOp::Reset);
            EXPECT_EQ(calls[i].drive, 1);
        }
        EXPECT_EQ(calls[0].track, 3);
        EXPECT_EQ(calls[0].sector, 7);
        expect_coco_table_only_during_calls();
    }
    EXPECT_EQ(image_bytes()[coco_offset(3, 7) + 1], 1);  // nothing was written
}

TEST_F(SectorIo, MissingDisketteAndReadOnlyImageGiveTheirStatuses) {
    Bytes buffer(256, 0);
    make_read_only();
    EXPECT_EQ(coco_write_sector(1, 0, 3, 7, buffer.data()), host::DISK_WRITE_PROTECTED);
    EXPECT_EQ(count(DiskOp::Write), 3);
    EXPECT_EQ(count(DiskOp::Reset), 3);
    EXPECT_EQ(coco_read_sector(1, 0, 3, 7, buffer.data()), 0);
    EXPECT_EQ(coco_read_sector(2, 0, 3, 7, buffer.data()), host::DISK_TIMEOUT);  // nothing in drive C:
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

TEST_F(SectorIo, WriteLandsInTheImageAtItsSector) {
    Bytes buffer(256, 0x5A);
    ASSERT_EQ(coco_write_sector(1, 0, 20, 18, buffer.data()), 0);
    Bytes expected = blank_coco_image();
    for (int i = 0; i < 256; ++i) expected[coco_offset(3, 7) + i] = static_cast<std::uint8_t>(i);
    std::fill_n(expected.begin() + coco_offset(20, 18), 256, 0x5A);
    EXPECT_EQ(image_bytes(), expected);
    expect_coco_table_only_during_calls();
}

TEST_F(SectorIo, AnExceptionDuringACallStillLeavesTheSystemTable) {
    fail_when([](const host::DiskCall&) -> int { throw std::runtime_error("hook"); });
    Bytes buffer(256, 0);
    EXPECT_THROW(coco_read_sector(1, 0, 3, 7, buffer.data()), std::runtime_error);
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

TEST(DisketteParameters, CocoTableIsACopyWithFourBytesChanged) {
    host::reset_diskette_services();
    reset_diskette_parameters();
    const host::DisketteParameterTable before = host::system_parameter_table();
    prepare_coco_parameters();
    EXPECT_EQ(host::system_parameter_table(), before);
    EXPECT_EQ(diskette_parameters.saved_vector, host::system_parameter_table().data());
    host::DisketteParameterTable expected = before;
    expected[host::PARAMETER_SIZE_CODE] = 1;
    expected[host::PARAMETER_LAST_SECTOR] = 18;
    expected[host::PARAMETER_FORMAT_GAP] = 5;
    expected[host::PARAMETER_FILL_BYTE] = 0xFF;
    EXPECT_EQ(diskette_parameters.coco_table, expected);
    install_coco_parameters();
    EXPECT_EQ(host::dos_get_vector_1e(), diskette_parameters.coco_table.data());
    restore_diskette_parameters();
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

TEST(CocoGeometry, GranulesMapToHalfTracksSkippingTrack17) {
    struct Case {
        int granule, track, first_sector;
    };
    const Case cases[] = {{0, 0, 1},   {1, 0, 10},   {32, 16, 1}, {33, 16, 10},
                          {34, 18, 1}, {35, 18, 10}, {66, 34, 1}, {67, 34, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(granule_track(c.granule), c.track) << c.granule;
        EXPECT_EQ(granule_first_sector(c.granule), c.first_sector) << c.granule;
    }
    for (int g = 0; g < GRANULE_COUNT; ++g) EXPECT_NE(granule_track(g), DIRECTORY_TRACK);
    EXPECT_EQ(GRANULE_SIZE, 2304);
}

}  // namespace
}  // namespace vk::test
