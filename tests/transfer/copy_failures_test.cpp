// Copies that meet a real failure: an MS-DOS file system that fills up, a
// COCO image the user may not write. Each ends on the primary menu with one
// message and leaves no host file open and no COCO file slot taken.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cocofs/coco_file.h"
#include "platform/disk/diskette_types.h"
#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/coco_image_check.h"
#include "support/state_probes.h"
#include "support/tmpfs_mount.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

void expect_nothing_leaked() {
    EXPECT_EQ(host::open_handle_count(), 0);
    EXPECT_EQ(coco_open_slot_count(), 0);
}

// The current directory A:\SMALL is a 64 KB file system of its own, while
// the free space DOS reports is that of the drive, so the check passes and
// the write falls short. Nothing of the new file is left, and a file the
// copy was to replace is as it was, even where the new bytes would have fit
// in the old file's place.
TEST(CopyFailures, AnMsdosFileSystemThatFillsUpEndsTheCopy) {
    struct Case {
        const char* what;
        long old_size;  // of a WHOLE.BIN already there; 0 for none
        long new_size;
    };
    const Case cases[] = {
        {"a new file", 0, 68L * 2304},
        {"a file that would fit only in the old one's place", 40000, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        fs::create_directory(s.msdos / "SMALL");
        TmpfsMount small("64k", s.msdos / "SMALL");
        REQUIRE_TMPFS(small);
        ASSERT_EQ(host::dos_change_directory("\\SMALL"), 0);
        const Bytes old = test_pattern(c.old_size, 5);
        if (c.old_size > 0) write_file(small.path() / "WHOLE.BIN", old);
        CocoImage disk;
        disk.file("WHOLE   BIN", c.new_size);
        mount_coco(s, disk);
        pick(copy_from(s, 'c'));
        s.run_until_idle();
        EXPECT_EQ(s.message(), " Copy File - Output disk is full while writing file");
        EXPECT_TRUE(primary_menu_on_first_item(s));
        expect_nothing_leaked();
        if (c.old_size > 0) {
            EXPECT_EQ(host_files(small.path()), std::vector<std::string>{"WHOLE.BIN"});
            EXPECT_EQ(read_file(small.path() / "WHOLE.BIN"), old);
        } else {
            EXPECT_TRUE(host_files(small.path()).empty());
        }
    }
}

TEST(CopyFailures, AReadOnlyCocoImageIsWriteProtectedAndStaysAsItWas) {
    struct Case {
        const char* msdos_name;
        const char* message;
    };
    const Case cases[] = {
        // A new file: the first write takes a granule.
        {"NEW.BAS", " Copy File - COCO disk is write protected while writing GAT sector"},
        // A file that replaces one: the old one goes first.
        {"OLD.BAS", " Copy File - COCO disk is write protected during file delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msdos_name);
        Scenario s;
        CocoImage disk;
        disk.file("OLD     BAS", 3000);
        const fs::path image = mount_coco(s, disk);
        ::chmod(image.c_str(), 0444);
        s.write_msdos_file(c.msdos_name, std::string(5000, 'n'));
        pick(copy_from(s, 'm')).enter();
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.message);
        EXPECT_TRUE(primary_menu_on_first_item(s));
        expect_nothing_leaked();
        EXPECT_EQ(read_file(image), disk.bytes);
    }
}

// A diskette that fails on track 2 in the middle of a five-granule copy:
// the MS-DOS file of the copy is closed on the way to the primary menu.
TEST(CopyFailures, ADisketteFailureInTheMiddleClosesTheMsdosFile) {
    struct Case {
        char from;
        host::DiskOp failing;
        const char* message;
    };
    const Case cases[] = {
        {'c', host::DiskOp::Read, " Copy File - Bad CRC on disk read while reading file"},
        {'m', host::DiskOp::Write, " Copy File - Disk controller failure while writing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Scenario s;
        CocoImage disk;
        if (c.from == 'c') disk.file("FIVE    BIN", 5L * 2304);
        mount_coco(s, disk);
        if (c.from == 'm') s.write_msdos_file("FIVE.BIN", std::string(5 * 2304, 'f'));
        const int status = c.failing == host::DiskOp::Read ? host::DISK_BAD_CRC : host::DISK_CONTROLLER_FAILURE;
        host::set_disk_fault_hook(
            [&](const host::DiskCall& call) { return call.op == c.failing && call.track == 2 ? status : 0; });
        pick(copy_from(s, c.from));
        if (c.from == 'm') s.enter();
        s.run_until_idle();
        host::set_disk_fault_hook(nullptr);
        EXPECT_EQ(s.message(), c.message);
        EXPECT_TRUE(primary_menu_on_first_item(s));
        expect_nothing_leaked();
    }
}

// An existing MS-DOS file of the name the copy writes: a COCO file that
// cannot be read (a lower-case entry, which no name finds; a diskette that
// fails halfway), or a target that may not be rewritten, leaves it byte for
// byte as it was, and nothing else on A:.
TEST(CopyFailures, AFailedCopyLeavesTheExistingMsdosFileAsItWas) {
    struct Case {
        const char* what;
        const char* name_ext;  // of the COCO file
        const char* msdos_name;
        bool read_only;
        const char* message;
    };
    const Case cases[] = {
        {"lower-case entry", "hello   bas", "HELLO.BAS", false,
         " Copy File - Selected file not found while opening file"},
        {"diskette failure", "FIVE    BIN", "five.bin", false, " Copy File - Bad CRC on disk read while reading file"},
        {"read-only target", "FIVE    BIN", "FIVE.BIN", true, " Copy File - Output disk is full while opening file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        CocoImage disk;
        disk.file(c.name_ext, 5L * 2304);
        mount_coco(s, disk);
        const std::string old = "the user's own file";
        s.write_msdos_file(c.msdos_name, old);
        if (c.read_only) ::chmod((s.msdos / c.msdos_name).c_str(), 0444);
        const bool failing = std::string(c.what) == "diskette failure";
        host::set_disk_fault_hook([failing](const host::DiskCall& call) {
            return failing && call.op == host::DiskOp::Read && call.track == 2 ? host::DISK_BAD_CRC : 0;
        });
        pick(copy_from(s, 'c'));
        s.run_until_idle();
        host::set_disk_fault_hook(nullptr);
        EXPECT_EQ(s.message(), c.message);
        expect_nothing_leaked();
        EXPECT_EQ(host_files(s.msdos), std::vector<std::string>{c.msdos_name});
        EXPECT_EQ(s.read_msdos_file(c.msdos_name), old);
    }
}

// The MS-DOS file grows between the listing and the copy, and the diskette
// fills up part way. The copy is rolled back whole: the diskette is as it
// was, the old COCO file whole, whether the diskette had room for the
// listed size beside the old file or only in its place.
TEST(CopyFailures, ACopyThatFillsTheDisketteLeavesItAsItWasWithTheOldFile) {
    struct Case {
        const char* what;
        int free_granules;  // besides the old BIG.DAT's 3
        long listed_size;   // of the MS-DOS BIG.DAT when it is picked
    };
    const Case cases[] = {
        {"room for both", 4, 2 * 2304},
        {"room only in place of the old file", 4, 6 * 2304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        CocoImage disk;
        disk.file("BIG     DAT", 3 * 2304 - 100);
        disk.file("FILLER  BIN", (68 - 3 - c.free_granules) * 2304L);
        const fs::path image = mount_coco(s, disk);
        s.write_msdos_file("BIG.DAT", std::string(static_cast<std::size_t>(c.listed_size), 'g'));
        // Once the copy has begun to write, the file grows past what the
        // whole diskette holds.
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write) s.write_msdos_file("BIG.DAT", std::string(8 * 2304, 'g'));
            return 0;
        });
        pick(copy_from(s, 'm')).enter();
        s.run_until_idle();
        host::set_disk_fault_hook(nullptr);

        EXPECT_EQ(s.message(), " Copy File - Output disk is full while writing file");
        expect_nothing_leaked();
        EXPECT_EQ(read_file(image), disk.bytes);
    }
}

// A diskette that holds two entries of one name (Disk BASIC never writes
// one; a damaged or hand-made disk may): the copy replaces the first, as
// the name finds it, so that afterwards the name reads the new file and
// not the second old one.
TEST(CopyFailures, ACopyOntoADiskWithTwoEntriesOfTheNameIsWhatTheNameReads) {
    Scenario s;
    CocoImage disk;
    disk.file("HELLO   BAS", 100);
    disk.file("HELLO   BAS", 200);
    const fs::path image = mount_coco(s, disk);
    s.write_msdos_file("HELLO.BAS", "10 PRINT \"NEW\"\r");
    pick(copy_from(s, 'm')).enter();
    s.run_until_idle();
    EXPECT_EQ(s.message(), " MSDOS file HELLO.BAS copied, 15 bytes");
    const Bytes after = read_file(image);
    const std::vector<ImageFile> files = image_files(after);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front().name, "HELLO.BAS");
    const Bytes first = image_file_data(after, files.front());
    EXPECT_EQ(std::string(first.begin(), first.end()), "10 PRINT \"NEW\"\r");
    EXPECT_EQ(files.size(), 2u);  // the second old entry stays, as the plain copy leaves it
    for (const std::string& problem : chain_problems(after)) ADD_FAILURE() << problem;
}

// ESC in the picker or in the file-type menu: back on the Copy menu, no
// message, nothing written.
TEST(CopyFailures, EscapeEndsTheCopyWithoutAMessage) {
    for (const bool in_type_menu : {false, true}) {
        SCOPED_TRACE(in_type_menu ? "file-type menu" : "picker");
        Scenario s;
        const fs::path image = mount_coco(s, CocoImage());
        s.write_msdos_file("HELLO.BAS", "10 PRINT");
        copy_from(s, 'm');
        if (in_type_menu) s.enter();
        s.esc();
        s.run_until_idle();
        EXPECT_EQ(s.message(), "");
        EXPECT_EQ(menu_title(s), "[ Copy File Menu ]");
        EXPECT_EQ(read_file(image), blank_coco_image());
    }
}

}  // namespace
}  // namespace vk::test
