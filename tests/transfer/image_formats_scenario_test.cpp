// The operations on VDK and DMK images from the menus, and two programs
// writing one image: a DMK sector with a bad CRC fails the file that uses
// it and nothing else, and an image another program is writing is refused
// at once by every operation that writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cocofs/coco_file.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/diskette_types.h"
#include "platform/disk/image_journal.h"
#include "platform/disk/image_lock.h"
#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/image_formats.h"
#include "support/state_probes.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

void expect_nothing_leaked() {
    EXPECT_EQ(host::open_handle_count(), 0);
    EXPECT_EQ(coco_open_slot_count(), 0);
}

fs::path mount_as(Scenario& s, ImageKind kind, const char* extension, const CocoImage& disk) {
    const fs::path image = s.path(std::string("coco") + extension);
    write_file(image, image_as(kind, disk.bytes));
    s.mount('B', image);
    return image;
}

TEST(ImageFormatsScenario, CopiesEachWayOnEveryFormat) {
    for (const ImageKindCase& kind : IMAGE_KINDS) {
        SCOPED_TRACE(kind.name);
        Scenario s;
        CocoImage disk;
        disk.file("OLD     BIN", 5000, 2);
        const fs::path image = mount_as(s, kind.kind, kind.extension, disk);
        const std::string data(3000, 'q');
        s.write_msdos_file("NEW.BIN", data);
        // Copy, MSDOS, NEW.BIN (the only file), "Machine Lang".
        pick(copy_from(s, 'm')).press_ext(SCAN_DOWN).press_ext(SCAN_DOWN).enter();
        s.run_until_idle();
        EXPECT_EQ(s.message(), " MSDOS file NEW.BIN copied, 3000 bytes");
        Scenario back;
        back.mount('B', image);
        // Copy, COCO, the second file (NEW.BIN), back to A:.
        pick(copy_from(back, 'c'), 1);
        back.run_until_idle();
        EXPECT_EQ(back.message(), " COCO file NEW.BIN copied, 3000 bytes");
        EXPECT_EQ(back.read_msdos_file("NEW.BIN"), data);
        expect_nothing_leaked();
    }
}

TEST(ImageFormatsScenario, ABadDataCrcFailsTheFileThatUsesItAndNothingElse) {
    Scenario s;
    CocoImage disk;
    disk.file("GOOD    BIN", 3000, 2).file("BAD     BIN", 3000, 2);
    Bytes dmk = image_as(ImageKind::Dmk, disk.bytes);
    // BAD.BIN begins in granule 2: track 1, sectors 1 to 9.
    dmk[dmk_data_offset(dmk, 1, 4) + 256] ^= 0x01;
    const fs::path image = s.path("coco.dmk");
    write_file(image, dmk);
    s.mount('B', image);
    int attempts = 0;
    host::set_disk_fault_hook([&](const host::DiskCall& call) {
        if (call.op == host::DiskOp::Read && call.track == 1 && call.sector == 4) ++attempts;
        return 0;
    });
    pick(copy_from(s, 'c'), 1);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Copy File - Bad CRC on disk read while reading file");
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(primary_menu_on_first_item(s));
    expect_nothing_leaked();

    Scenario other;
    other.mount('B', image);
    pick(copy_from(other, 'c'), 0);
    other.run_until_idle();
    EXPECT_EQ(other.message(), " COCO file GOOD.BIN copied, 3000 bytes");
    EXPECT_EQ(other.read_msdos_file("GOOD.BIN"), std::string(3000, '\xFF'));
    EXPECT_EQ(read_file(image), dmk);
}

struct WriterCase {
    const char* what;
    void (*keys)(Scenario&);
    const char* message;
};

TEST(ImageFormatsScenario, AnImageAnotherProgramIsWritingIsRefusedAtOnce) {
    const WriterCase cases[] = {
        {"copy to COCO", [](Scenario& s) { copy_from(s, 'm'); }, " Copy File - COCO disk is in use"},
        {"erase on COCO", [](Scenario& s) { erase_on(s, 'c'); }, " Erase File - COCO disk is in use"},
        {"format", [](Scenario& s) { s.press('f').enter(); }, " Format Disk - COCO disk is in use"},
        {"insert line feeds", [](Scenario& s) { s.press('i').press('c'); }, " Insert Line Feeds - COCO disk is in use"},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        CocoImage disk;
        disk.file("NOTES   TXT", 400, 3, 0xFF);
        const fs::path image = mount_coco(s, disk);
        s.write_msdos_file("NEW.BIN", "new");
        host::ImageLock other_program;
        ASSERT_EQ(other_program.acquire(1), host::DISK_OK);
        c.keys(s);
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.message);
        EXPECT_TRUE(primary_menu_on_first_item(s));
        expect_nothing_leaked();
        EXPECT_EQ(read_file(image), disk.bytes);
    }
}

// The lock lasts the operation: after it ends, by success or failure,
// another writer may take it.
TEST(ImageFormatsScenario, TheLockEndsWithTheOperation) {
    Scenario s;
    CocoImage disk;
    disk.file("OLD     BIN", 100, 2);
    mount_coco(s, disk);
    pick(erase_on(s, 'c'));
    s.run_until_idle();
    EXPECT_EQ(s.message(), " COCO file OLD.BIN erased");
    host::ImageLock after_success;
    EXPECT_EQ(after_success.acquire(1), host::DISK_OK);
    after_success.release();

    // A failure in the middle of the operation lets it go too.
    host::set_disk_fault_hook(
        [](const host::DiskCall& call) { return call.op == host::DiskOp::Format ? host::DISK_TIMEOUT : 0; });
    s.press('f').enter();
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Format Disk - Device response timeout");
    host::ImageLock after_failure;
    EXPECT_EQ(after_failure.acquire(1), host::DISK_OK);
}

// A copy to COCO that fails part way is rolled back by the recovery after
// the operation has unwound, still under the lock: while the copy writes,
// another writer is refused, and once the recovery is done the image is as
// it was, its journal gone and the lock free.
TEST(ImageFormatsScenario, AFailedCopyIsRolledBackUnderTheLock) {
    Scenario s;
    CocoImage disk;
    const fs::path image = mount_coco(s, disk);
    s.write_msdos_file("NEW.BIN", std::string(3 * 2304, 'n'));
    int writes = 0;
    std::vector<int> other_writer;  // what another writer got at each write before the failure
    host::set_disk_fault_hook([&](const host::DiskCall& call) {
        if (call.op != host::DiskOp::Write) return 0;
        ++writes;
        if (writes >= 4 && writes <= 6) return 0x80;  // all three attempts of one write fail
        host::ImageLock other;
        other_writer.push_back(other.acquire(1));
        return 0;
    });
    pick(copy_from(s, 'm')).enter();
    s.run_until_idle();
    host::set_disk_fault_hook(nullptr);
    EXPECT_EQ(s.message().rfind(" Copy File - Device response timeout", 0), 0u) << s.message();
    ASSERT_FALSE(other_writer.empty());
    for (const int status : other_writer) EXPECT_EQ(status, host::DISK_IN_USE);
    EXPECT_EQ(read_file(image), disk.bytes);
    EXPECT_FALSE(fs::exists(host::journal_path(image, -1)));
    host::ImageLock after;
    EXPECT_EQ(after.acquire(1), host::DISK_OK);
}

}  // namespace
}  // namespace vk::test
