// What an operation keeps of an image: the runs of bytes themselves, and
// behind the diskette services, in every image format, that the holder of
// the write lock reads again from memory what it read or wrote (its own
// writes included), while an operation without the lock reads the file
// every time and so sees another program's change.
#include <gtest/gtest.h>

#include <vector>

#include "cocodisk/diskette_parameters.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_operation.h"
#include "platform/disk/image_file.h"
#include "platform/disk/image_memory.h"
#include "support/coco_disk.h"
#include "support/image_formats.h"

namespace vk::test {
namespace {

Bytes filled(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

TEST(ImageMemory, RecallsOnlyRunsKeptWholeAndTheLatestBytesOfEach) {
    struct Keep {
        long long offset;
        std::size_t count;
        std::uint8_t first;
    };
    struct Recall {
        long long offset;
        std::size_t count;
        bool kept;
        std::uint8_t first;  // the byte expected at offset
    };
    struct Case {
        const char* what;
        std::vector<Keep> keeps;
        std::vector<Recall> recalls;
        long long kept_bytes;
    };
    const Case cases[] = {
        {"one run",
         {{100, 50, 1}},
         {{100, 50, true, 1}, {120, 10, true, 21}, {99, 2, false, 0}, {140, 11, false, 0}},
         50},
        {"runs that touch join", {{0, 10, 0}, {10, 10, 10}}, {{0, 20, true, 0}, {5, 10, true, 5}}, 20},
        {"a gap between runs",
         {{0, 10, 0}, {11, 10, 11}},
         {{0, 10, true, 0}, {5, 10, false, 0}, {11, 10, true, 11}},
         20},
        {"a later write wins", {{0, 20, 0}, {5, 5, 200}}, {{0, 5, true, 0}, {5, 5, true, 200}, {10, 10, true, 10}}, 20},
        {"bytes that bridge two runs",
         {{0, 10, 0}, {20, 10, 20}, {8, 14, 108}},
         {{0, 30, true, 0}, {8, 1, true, 108}, {22, 8, true, 22}},
         30},
        {"bytes that cover a run", {{10, 5, 0}, {0, 30, 50}}, {{0, 30, true, 50}, {10, 1, true, 60}}, 30},
        {"a run that starts before and ends inside",
         {{10, 10, 0}, {5, 10, 100}},
         {{5, 15, true, 100}, {15, 5, true, 5}},
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ImageMemory memory;
        memory.enable(true);
        for (const Keep& keep : c.keeps) {
            const Bytes bytes = filled(keep.count, keep.first);
            memory.keep(keep.offset, bytes.data(), bytes.size());
        }
        EXPECT_EQ(memory.kept_bytes(), c.kept_bytes);
        for (const Recall& recall : c.recalls) {
            Bytes out(recall.count, 0xEE);
            ASSERT_EQ(memory.recall(recall.offset, out.data(), out.size()), recall.kept) << recall.offset;
            if (recall.kept) {
                EXPECT_EQ(out[0], recall.first) << recall.offset;
            } else {
                EXPECT_EQ(out, Bytes(recall.count, 0xEE)) << "left alone";
            }
        }
    }
}

TEST(ImageMemory, KeepsNothingWhenOffAndForgetsAllBeyondItsLimit) {
    host::ImageMemory memory;
    const Bytes bytes = filled(256, 0);
    Bytes out(256);
    memory.keep(0, bytes.data(), bytes.size());
    EXPECT_FALSE(memory.recall(0, out.data(), out.size()));

    memory.enable(true);
    memory.keep(0, bytes.data(), bytes.size());
    ASSERT_TRUE(memory.recall(0, out.data(), out.size()));
    const Bytes large(static_cast<std::size_t>(host::ImageMemory::LIMIT_BYTES), 0);
    memory.keep(1000, large.data(), large.size());
    EXPECT_FALSE(memory.recall(0, out.data(), out.size()));
    EXPECT_EQ(memory.kept_bytes(), 0);
    EXPECT_FALSE(memory.enabled());
}

class OperationMemory : public CocoDiskTest, public ::testing::WithParamInterface<ImageKindCase> {
protected:
    static constexpr int TRACK = 17;
    static constexpr int SECTOR = 3;

    Bytes sector_now() {
        Bytes out(256);
        EXPECT_EQ(host::bios_disk_read(1, 0, TRACK, SECTOR, out.data()), host::DISK_OK);
        return out;
    }
    // An image of a pattern, the bytes of the sector all fill.
    Bytes image_with(std::uint8_t fill) const {
        Bytes sectors = test_pattern(COCO_IMAGE_BYTES);
        std::fill_n(sectors.begin() + coco_offset(TRACK, SECTOR), 256, fill);
        return image_as(GetParam().kind, sectors);
    }
};

TEST_P(OperationMemory, AReaderSeesAChangeBehindItsBackWithinTheOperation) {
    write_image(image_with(0x11));
    const CocoParametersInstalled coco;
    host::reset_image_counts();
    EXPECT_EQ(sector_now(), Bytes(256, 0x11));
    // Another program writes the image in place while the operation runs.
    write_file(image, image_with(0x22));
    EXPECT_EQ(sector_now(), Bytes(256, 0x22));
    EXPECT_EQ(host::image_counts().bytes_recalled, 0);
}

TEST_P(OperationMemory, TheLockHolderReadsAgainFromMemoryWhatItReadAndWrote) {
    write_image(image_with(0x11));
    const CocoParametersInstalled coco;
    ASSERT_EQ(host::begin_image_write(1), host::DISK_OK);
    EXPECT_EQ(sector_now(), Bytes(256, 0x11));
    const long reads = host::image_counts().reads;
    EXPECT_EQ(sector_now(), Bytes(256, 0x11));
    const Bytes written(256, 0x5A);
    ASSERT_EQ(host::bios_disk_write(1, 0, TRACK, SECTOR, written.data()), host::DISK_OK);
    EXPECT_EQ(sector_now(), written);
    EXPECT_EQ(host::image_counts().reads, reads) << "read again from the file";
    ASSERT_EQ(host::commit_image_write(1), host::DISK_OK);
    host::end_image_write(1);
    // What was read from memory is what the file holds.
    const Bytes sectors = sectors_of(GetParam().kind, image_bytes());
    EXPECT_EQ(Bytes(sectors.begin() + coco_offset(TRACK, SECTOR), sectors.begin() + coco_offset(TRACK, SECTOR) + 256),
              written);
    EXPECT_EQ(sector_now(), written);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, OperationMemory, ::testing::ValuesIn(IMAGE_KINDS),
                         [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace vk::test
