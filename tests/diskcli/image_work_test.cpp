// What an operation costs the image file, counted: it is opened and
// recognised once per operation, every sector call is one read or write of
// its 256 bytes, but that a writing operation reads each sector from the
// file once at most (then from what it kept), and Format writes each byte
// of a new image once (in the formats whose format calls write whole
// tracks).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/image_file.h"
#include "support/coco_disk.h"
#include "support/disk_cli.h"
#include "support/image_formats.h"
#include "support/temp_dir.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The sector calls of a run, counted through the fault hook.
struct SectorCalls {
    long reads = 0;
    long writes = 0;
    SectorCalls() {
        host::set_disk_fault_hook([this](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Read) ++reads;
            if (call.op == host::DiskOp::Write) ++writes;
            return 0;
        });
        host::reset_image_counts();
    }
    ~SectorCalls() { host::set_disk_fault_hook(nullptr); }
    SectorCalls(const SectorCalls&) = delete;
    SectorCalls& operator=(const SectorCalls&) = delete;
};

constexpr long long RECOGNITION_BYTES = 256;  // the start of the file, read to recognise it

TEST(ImageWork, AnEraseOpensTheImageOnceAndReadsEachSectorFromTheFileOnce) {
    const TempDir dir;
    const fs::path image = copy_fixture("68FILES.DSK", dir.path());
    const SectorCalls calls;
    const DiskRun erase = run_disk({"erase", image.string(), "*.*"});
    ASSERT_EQ(erase.status, 0) << erase.err;
    const host::ImageCounts& counts = host::image_counts();
    EXPECT_EQ(counts.opens, 1);
    // The granule table and the nine directory sectors the 68 files fill
    // are read from the file once; every other read of them (the file
    // system's own, file after file) comes from memory.
    constexpr long SECTORS_READ = 1 + 9;
    EXPECT_EQ(counts.reads, 1 + SECTORS_READ);
    EXPECT_EQ(counts.bytes_read, RECOGNITION_BYTES + 256LL * SECTORS_READ);
    EXPECT_EQ(counts.bytes_recalled, 256LL * (calls.reads - SECTORS_READ));
    EXPECT_GT(calls.reads, 68);
    // One granule table write and one directory write per file, each one
    // write of the file.
    EXPECT_EQ(calls.writes, 2 * 68);
    EXPECT_EQ(counts.writes, calls.writes);
    EXPECT_EQ(counts.bytes_written, 256LL * calls.writes);
}

// A put of many files in one run: the granule table and directory sectors
// are read from the file once, the data sectors never (they are written).
TEST(ImageWork, APutOfManyFilesReadsTheTableAndTheDirectoryOnce) {
    const TempDir dir;
    const fs::path image = dir.path() / "new.dsk";
    ASSERT_EQ(run_disk({"format", image.string()}).status, 0);
    std::vector<std::string> put = {"put", image.string()};
    for (int i = 0; i < 20; ++i) {
        const fs::path file = dir.path() / ("F" + std::to_string(i) + ".TXT");
        write_file(file, Bytes(300 + 100 * i, static_cast<std::uint8_t>('A' + i)));
        put.push_back(file.string());
    }
    const SectorCalls calls;
    const DiskRun run = run_disk(put);
    ASSERT_EQ(run.status, 0) << run.err;
    const host::ImageCounts& counts = host::image_counts();
    EXPECT_EQ(counts.opens, 1);
    // The granule table, the two sectors where another system's diskette
    // would show (the disk starts empty) and the three directory sectors
    // 20 files take.
    constexpr long SECTORS_READ = 1 + 2 + 3;
    EXPECT_EQ(counts.reads, 1 + SECTORS_READ);
    EXPECT_EQ(counts.bytes_recalled, 256LL * (calls.reads - SECTORS_READ));
    EXPECT_EQ(counts.writes, calls.writes);
}

TEST(ImageWork, TheFullScreenProgramOpensTheImageOncePerOperation) {
    Scenario s;
    CocoImage disk;
    disk.file("FIRST   BIN", 5000, 2).file("SECOND  BIN", 300, 2);
    mount_coco(s, disk);
    // The listing of the picker is one operation, the wildcard copy that
    // Enter starts another.
    copy_from(s, 'c').press_ext(0x3F).type("*.BIN").enter();
    const SectorCalls calls;
    s.run_until_idle();
    EXPECT_EQ(s.read_msdos_file("SECOND.BIN").size(), 300u);
    EXPECT_EQ(host::image_counts().opens, 2);
    // Neither holds the write lock, so each reads every sector from the file.
    EXPECT_EQ(host::image_counts().bytes_read, 2 * RECOGNITION_BYTES + 256LL * calls.reads);
    EXPECT_EQ(host::image_counts().bytes_recalled, 0);
}

TEST(ImageWork, FormatWritesEachByteOfANewImageOnce) {
    for (const ImageKindCase& kind : IMAGE_KINDS) {
        SCOPED_TRACE(kind.name);
        const TempDir dir;
        const fs::path image = dir.path() / (std::string("new") + kind.extension);
        host::reset_image_counts();
        ASSERT_EQ(run_disk({"format", image.string()}).status, 0);
        // A format whose calls do not write whole tracks (HFE, whose
        // sides share blocks) writes its blank image first.
        if (!host::image_format_for_new(image).formats_whole_tracks) continue;
        EXPECT_EQ(host::image_counts().bytes_written, static_cast<long long>(fs::file_size(image)));
        EXPECT_EQ(host::image_counts().opens, 1);
    }
}

}  // namespace
}  // namespace vk::test
