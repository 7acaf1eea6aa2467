// A signal that ends the program (recorded as the terminal console's
// handlers record it): the operation running then ends through the
// recovery, the primary loop ends the program, and the status is 128 + the
// signal, without the farewell.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/base/terminal_signals.h"
#include "platform/disk/disk_faults.h"
#include "platform/dos/dos.h"
#include "support/coco_image_check.h"
#include "support/state_probes.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

TEST(EndingSignal, WhileAMenuWaitsForAKeyTheProgramEndsWithTheSignalsStatus) {
    struct Case {
        int signal_number;
        int status;
    };
    const Case cases[] = {{SIGTERM, 143}, {SIGHUP, 129},  {SIGINT, 130},  {SIGQUIT, 131},
                          {SIGPIPE, 141}, {SIGUSR1, 138}, {SIGUSR2, 140}, {SIGALRM, 142}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal_number);
        Scenario s;
        // Into the Copy menu; the signal comes while it waits for the next key.
        s.press('c').press('x');
        s.console.stop_before_read = [&] {
            if (s.console.reads == 1) host::note_ending_signal(c.signal_number);
            return false;
        };
        EXPECT_EQ(s.run(), c.status);
        EXPECT_EQ(s.console.console_text, "");
        EXPECT_EQ(host::open_handle_count(), 0);
    }
}

// The signal comes at each diskette write of a copy that replaces a COCO
// file in turn: the copy ends at its next transfer, the recovery takes the
// new file back (or, once the old file is gone, gives it its name), and the
// program ends. The diskette is one other tools read, with HELLO.BAS old or
// new.
TEST(EndingSignal, MidCopyToCocoTheDisketteIsLeftConsistent) {
    const std::string data(3 * 2304 + 10, 'n');
    CocoImage disk;
    disk.file("HELLO   BAS", 200);
    disk.file("KEEP    DAT", 2304);
    const Bytes old_hello = image_file_data(disk.bytes, image_files(disk.bytes)[0]);
    int writes = 0;
    {
        Scenario s;
        mount_coco(s, disk);
        s.write_msdos_file("HELLO.BAS", data);
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write) ++writes;
            return 0;
        });
        pick(copy_from(s, 'm')).enter();
        s.run_until_idle();
        host::set_disk_fault_hook(nullptr);
    }
    for (int k = 0; k < writes; ++k) {
        SCOPED_TRACE("signal at write " + std::to_string(k));
        Scenario s;
        const auto image = mount_coco(s, disk);
        s.write_msdos_file("HELLO.BAS", data);
        int seen = 0;
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write && seen++ == k) host::note_ending_signal(SIGHUP);
            return 0;
        });
        pick(copy_from(s, 'm')).enter();
        EXPECT_EQ(s.run(), 129);
        host::set_disk_fault_hook(nullptr);
        const Bytes after = read_file(image);
        for (const std::string& problem : cleaned_up_problems(disk.bytes, after)) ADD_FAILURE() << problem;
        int hellos = 0;
        for (const ImageFile& file : image_files(after)) {
            if (file.name == "KEEP.DAT") {
                EXPECT_EQ(image_file_data(after, file).size(), 2304u);
            }
            if (file.name != "HELLO.BAS") continue;
            ++hellos;
            const Bytes now = image_file_data(after, file);
            EXPECT_TRUE(now == old_hello || now == Bytes(data.begin(), data.end()));
        }
        EXPECT_EQ(hellos, 1);
        EXPECT_EQ(image_files(after).size(), 2u);
    }
    EXPECT_GT(writes, 8);
}

// A conversion of an MS-DOS file touches no diskette: the signal ends it at
// its next DOS call, before the source is touched.
TEST(EndingSignal, DuringAnMsdosConversionItEndsAtTheNextDosCall) {
    Scenario s;
    const std::string letter(40000, 'a');
    s.write_msdos_file("A.TXT", letter);
    host::set_dos_fault_hook([](const host::DosFileCall& call) {
        if (call.op == host::DosFileOp::Read) host::note_ending_signal(SIGTERM);
        return host::DosFault{};
    });
    // Insert, MSDOS, the first file.
    s.press('i').press('m').enter();
    EXPECT_EQ(s.run(), 143);
    host::set_dos_fault_hook(nullptr);
    EXPECT_EQ(s.read_msdos_file("A.TXT"), letter);
    EXPECT_EQ(host::open_handle_count(), 0);
}

}  // namespace
}  // namespace vk::test
