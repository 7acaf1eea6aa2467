// Two COCO disks open at once: each file reads and writes through the disk
// it was opened on, whatever disk the program's settings name meanwhile.
#include <gtest/gtest.h>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "platform/drives.h"
#include "settings/globals.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

constexpr int OTHER_DRIVE = 2;

class TwoCocoDisks : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        other = dir.path() / "other.dsk";
        write_blank_image();
        write_file(other, blank_coco_image());
        host::mount_drive(OTHER_DRIVE, other);
    }
    std::filesystem::path other;
};

Bytes read_all(int slot) {
    Bytes data;
    for (int byte; (byte = coco_read_byte(slot)) >= 0;) data.push_back(static_cast<std::uint8_t>(byte));
    return data;
}

TEST_F(TwoCocoDisks, AnOpenFileKeepsReadingItsOwnDiskWhenTheSettingChanges) {
    const Bytes first = test_pattern(5000, 1);
    const Bytes second = test_pattern(5000, 2);
    write_coco_file("HELLO.TXT", first, COCO_ASCII_TEXT);
    settings.coco_drive = OTHER_DRIVE;
    write_coco_file("HELLO.TXT", second, COCO_ASCII_TEXT);

    settings.coco_drive = 1;
    const int slot = coco_open("HELLO.TXT", COCO_READ_MODE);
    settings.coco_drive = OTHER_DRIVE;
    EXPECT_EQ(read_all(slot), first);
    coco_close(slot);
    // The program's disk is now the other one.
    EXPECT_EQ(coco_disk().drive, OTHER_DRIVE);
    EXPECT_EQ(read_coco_file("HELLO.TXT"), second);
}

TEST_F(TwoCocoDisks, FilesOfTwoDisksAreReadAndWrittenSideBySide) {
    const Bytes data = test_pattern(3 * GRANULE_SIZE + 77, 3);
    write_coco_file("SOURCE.BIN", data, COCO_MACHINE_LANGUAGE);
    const auto dest = mount_coco_disk(OTHER_DRIVE);
    const int in = coco_open("SOURCE.BIN", COCO_READ_MODE);
    const int out = coco_open("COPY.BIN", COCO_MACHINE_LANGUAGE, *dest);
    for (int byte; (byte = coco_read_byte(in)) >= 0;) coco_write_byte(out, byte);
    coco_close(in);
    coco_close(out);

    // Each disk's buffers are its own: a search on one leaves the other's found slot.
    EXPECT_TRUE(find_coco_file("COPY.BIN", *dest));
    EXPECT_FALSE(find_coco_file("COPY.BIN"));
    EXPECT_TRUE(find_coco_file("SOURCE.BIN"));
    EXPECT_FALSE(find_coco_file("SOURCE.BIN", *dest));
    settings.coco_drive = OTHER_DRIVE;
    EXPECT_EQ(read_coco_file("COPY.BIN"), data);
    // The source disk's granules are untouched by the write on the other.
    settings.coco_drive = 1;
    EXPECT_EQ(read_coco_file("SOURCE.BIN"), data);
}

}  // namespace
}  // namespace vk::test
