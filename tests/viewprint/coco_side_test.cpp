// The view and the print of COCO files, read through the COCO file handles
// from a diskette image in drive B:.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/recovery.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_file.h"
#include "dump/dump_line.h"
#include "errors/error_state.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/diskette_types.h"
#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/environment_variable.h"
#include "support/printer_capture.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "support/temp_dir.h"
#include "viewprint/output_mode.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"
#include "viewprint/view.h"

namespace vk::test {
namespace {

constexpr int COCO_ASCII_TYPE = 3;

// A blank diskette in drive B: holding one file, ready for the COCO file
// handles as the start-up leaves them.
void coco_disk_with(Scenario& s, const std::string& name, const std::string& bytes) {
    write_file(s.path("coco.dsk"), blank_coco_image());
    s.mount('B', s.path("coco.dsk"));
    prepare_coco_parameters();
    write_coco_file(name, Bytes(bytes.begin(), bytes.end()), COCO_ASCII_TYPE);
}

TEST(ViewCocoFile, TextWithCrLineEndsLooksLikeMsdosText) {
    Scenario s;
    coco_disk_with(s, "POEM.TXT", "ROSES\rARE RED\r\rVIOLETS");
    EXPECT_THROW(view_file(Side::COCO, ASCII_MODE, "POEM.TXT"), ScriptExhausted);
    EXPECT_EQ(rtrim(s.text(2, 1, 78)), "ROSES");
    EXPECT_EQ(rtrim(s.text(3, 1, 78)), "ARE RED");
    EXPECT_EQ(rtrim(s.text(4, 1, 78)), "VIOLETS");
    EXPECT_EQ(s.message(), " End of view for file POEM.TXT - SPACE to exit");
}

TEST(ViewCocoFile, DumpOfAFileOfTwoGranules) {
    Scenario s;
    std::string bytes;
    for (int i = 0; i < 2400; ++i) bytes += static_cast<char>('A' + i % 26);
    coco_disk_with(s, "LONG.DAT", bytes);
    EXPECT_THROW(view_file(Side::COCO, DUMP_MODE, "LONG.DAT"), ScriptExhausted);
    // 2400 bytes: 133 full lines and a partial one of 6 bytes at 2394 (095A).
    EXPECT_EQ(s.text(22, 1, 78), "095A:43 44 45 46 47 48 " + std::string(36, ' ') + " CDEFGH" + std::string(12, ' '));
    EXPECT_EQ(s.text(21, 1, 8), "0948:4B ");
}

TEST(ViewCocoFile, ReadFailureClosesTheWindowAndReportsWhileReadingFile) {
    Scenario s;
    coco_disk_with(s, "HELLO.BAS", std::string(3000, 'h'));
    const host::TextScreen before = host::text_screen();
    error_state.operation = OP_VIEW;
    // The second granule of the file cannot be read.
    int data_reads = 0;
    host::set_disk_fault_hook([&data_reads](const host::DiskCall& call) {
        if (call.op != host::DiskOp::Read || call.track == 17) return 0;
        return ++data_reads > 9 ? host::DISK_BAD_CRC : 0;
    });
    try {
        view_file(Side::COCO, ASCII_MODE, "HELLO.BAS");
        ADD_FAILURE() << "the view went on";
    } catch (const AbortToMenu& abort) {
        EXPECT_EQ(abort.code, 0x10);
    }
    EXPECT_EQ(recovery_state.open_window_count, 1) << "the window is open when the failure comes";
    show_error();
    EXPECT_EQ(s.message(), " View File - Bad CRC on disk read while reading file");
    EXPECT_EQ(recovery_state.open_window_count, 0);
    EXPECT_EQ(coco_open_slot_count(), 0);
    for (int r = 1; r <= 23; ++r) {
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(host::text_screen().char_at(r, c), before.char_at(r, c)) << r << "," << c;
        }
    }
}

TEST(ViewCocoFile, MissingFileIsNotFoundWhileOpening) {
    Scenario s;
    coco_disk_with(s, "HELLO.BAS", "10 END");
    error_state.operation = OP_VIEW;
    EXPECT_THROW(view_file(Side::COCO, DUMP_MODE, "NOFILE.BAS"), AbortToMenu);
    show_error();
    EXPECT_EQ(s.message(), " View File - Selected file not found while opening file");
    EXPECT_EQ(recovery_state.open_window_count, 0);
}

TEST(PrintCocoFile, CrLineEndsReachThePrinterAsCrLfCr) {
    PrinterCapture printer;
    Scenario s;
    coco_disk_with(s, "POEM.TXT", "ROSES\rRED\r\n");
    print_file(Side::COCO, ASCII_MODE, "POEM.TXT");
    host::dos_printer_close();
    EXPECT_EQ(printer.bytes(), "\r\nVeskarot print of file: POEM.TXT\r\n\r\nROSES\r\n\rRED\r\n\r\r\n");
    EXPECT_EQ(coco_open_slot_count(), 0);
}

TEST(PrintCocoFile, DumpIsTheSameAsForAnMsdosFile) {
    PrinterCapture printer;
    Scenario s;
    coco_disk_with(s, "TWO.DAT", "\r\n");
    dump_line_reset();
    print_file(Side::COCO, DUMP_MODE, "TWO.DAT");
    print_dump_end_line();
    printer_end_job();
    EXPECT_EQ(printer.bytes(), "\r\nVeskarot print of file: TWO.DAT\r\n\r\n0000: 0D 0A " + std::string(48, ' ') +
                                   "*.." + std::string(16, ' ') + "*\r\n");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// A print that a failure abandons ends its printer job at the recovery, so
// that the next print is a job of its own.
TEST(PrintCocoFile, AbandonedPrintEndsItsJobAtTheRecovery) {
    TempDir out;
    const std::string job_log = (out.path() / "jobs.txt").string();
    const std::string command = "|cat >> " + job_log + "; echo JOB-END >> " + job_log;
    EnvironmentVariable env("VESKAROT_PRN", command.c_str());
    Scenario s;
    coco_disk_with(s, "HELLO.BAS", std::string(3000, 'h'));
    error_state.operation = OP_PRINT;
    int data_reads = 0;
    host::set_disk_fault_hook([&data_reads](const host::DiskCall& call) {
        if (call.op != host::DiskOp::Read || call.track == 17) return 0;
        return ++data_reads > 9 ? host::DISK_BAD_CRC : 0;
    });
    EXPECT_THROW(print_file(Side::COCO, ASCII_MODE, "HELLO.BAS"), AbortToMenu);
    show_error();
    host::set_disk_fault_hook(nullptr);
    EXPECT_EQ(s.message(), " Print File - Bad CRC on disk read while reading file");
    // The recovery does not wait for the command; it sees the end of its
    // input and ends on its own.
    const auto ended = [&out] {
        if (!std::filesystem::exists(out.path() / "jobs.txt")) return false;
        const std::string printed = out.read("jobs.txt");
        return printed.size() >= 8 && printed.substr(printed.size() - 8) == "JOB-END\n";
    };
    for (int tries = 0; tries < 1000 && !ended(); ++tries) usleep(10 * 1000);
    EXPECT_TRUE(ended());
    // What was read before the failure reached the printer: one granule.
    EXPECT_EQ(out.read("jobs.txt"),
              "\r\nVeskarot print of file: HELLO.BAS\r\n\r\n" + std::string(2304, 'h') + "JOB-END\n");
}

}  // namespace
}  // namespace vk::test
