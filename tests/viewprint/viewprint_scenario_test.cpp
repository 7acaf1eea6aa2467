// Whole runs of the program: View and Print chosen on the menus, the file
// picked in the browser with Enter, the keys polled once for each byte.
#include <gtest/gtest.h>

#include <string>

#include "cocodisk/diskette_parameters.h"
#include "platform/bios_disk.h"
#include "platform/dos.h"
#include "support/coco_disk.h"
#include "support/environment_variable.h"
#include "support/printer_capture.h"
#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

const std::string TWENTY("Hello, world!\r\n\0\0\0AB", 20);
const std::string HEADING = "\r\nVeskarot print of file: TWENTY.BIN\r\n\r\n";
const std::string FULL_LINE =
    "0000: 48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 00 00 00 *Hello, world!.....*\r\n";

// Dump of TWENTY.BIN, picked as the only MS-DOS file: View (or Print), Dump,
// MSDOS, Enter in the browser.
Scenario& dump_msdos(Scenario& s, int operation_letter) {
    s.write_msdos_file("TWENTY.BIN", TWENTY);
    return s.press(operation_letter).press('d').press('m').enter();
}

TEST(ViewScenario, DumpOfAPickedMsdosFileThenBackToTheViewMenu) {
    Scenario s;
    dump_msdos(s, 'v');
    s.run_until_idle();
    EXPECT_EQ(s.text(2, 1, 78),
              "0000:48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 00 00 00  Hello, world!.....");
    EXPECT_EQ(s.text(3, 1, 78), "0012:41 42 " + std::string(48, ' ') + " AB" + std::string(16, ' '));
    EXPECT_EQ(s.message(), " End of view for file TWENTY.BIN - SPACE to exit");

    Scenario back;
    dump_msdos(back, 'v').idle(20).press(KEY_SPACE);
    back.run_until_idle();
    EXPECT_EQ(back.text(1, 30, 18), "[ View File Menu ]");
    EXPECT_EQ(back.attr(2, 41), menu_selected()) << "on Dump, the item chosen last";
    EXPECT_EQ(back.message(), "");
    EXPECT_EQ(host::open_handle_count(), 0);
}

TEST(ViewScenario, SecondDumpInOneRunStartsAgainAtOffsetZero) {
    Scenario s;
    dump_msdos(s, 'v').idle(20).press(KEY_SPACE);
    s.press('d').press('m').enter();  // the store still holds the MS-DOS directory
    s.run_until_idle();
    EXPECT_EQ(s.text(2, 1, 8), "0000:48 ");
    EXPECT_EQ(s.text(3, 1, 8), "0012:41 ");
}

TEST(ViewScenario, CocoReadFailureClosesTheWindowAndReportsWhileReadingFile) {
    Scenario s;
    write_file(s.path("coco.dsk"), blank_coco_image());
    s.mount('B', s.path("coco.dsk"));
    prepare_coco_parameters();
    write_coco_file("HELLO.BAS", Bytes(100, 'h'), 0);
    // The directory track reads; the file's data does not.
    host::set_disk_fault_hook([](const host::DiskCall& call) {
        return call.op == host::DiskOp::Read && call.track != 17 ? 0x80 : 0;
    });
    s.press('v').press('a').press('c').enter();
    s.run_until_idle();
    EXPECT_EQ(s.message(), " View File - Device response timeout while reading file");
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(s.attr(2, 5), menu_selected()) << "the primary menu opens on its first item";
    EXPECT_EQ(s.text(22, 0, 80).find("hh"), std::string::npos);
    host::set_disk_fault_hook(nullptr);
}

TEST(PrintScenario, DumpOfTwentyBytesEndsWithTheCompletedPartialLine) {
    PrinterCapture printer;
    Scenario s;
    dump_msdos(s, 'p');
    s.run_until_idle();
    EXPECT_EQ(printer.bytes(),
              HEADING + FULL_LINE + "0012: 41 42 " + std::string(48, ' ') + "*AB" + std::string(16, ' ') + "*\r\n");
    EXPECT_EQ(s.text(1, 30, 19), "[ Print File Menu ]");
    EXPECT_EQ(s.attr(2, 41), menu_selected()) << "on Dump, the item chosen last";
    EXPECT_EQ(s.message(), "");
}

TEST(PrintScenario, EscMidLinePrintsThePartialLineCompleted) {
    PrinterCapture printer;
    Scenario s;
    dump_msdos(s, 'p').idle(5).esc();
    s.run_until_idle();
    EXPECT_EQ(printer.bytes(),
              HEADING + "0000: 48 65 6C 6C 6F " + std::string(39, ' ') + "*Hello" + std::string(13, ' ') + "*\r\n");
}

TEST(PrintScenario, EveryDumpPrintStartsAtOffsetZero) {
    PrinterCapture printer;
    Scenario s;
    dump_msdos(s, 'p').idle(20).press('d').press('m').enter();
    s.run_until_idle();
    const std::string one = HEADING + FULL_LINE + "0012: 41 42 " + std::string(48, ' ') + "*AB" +
                            std::string(16, ' ') + "*\r\n";
    EXPECT_EQ(printer.bytes(), one + one);
}

TEST(PrintScenario, PickerLeftWithEscPrintsNothing) {
    PrinterCapture printer;
    Scenario s;
    s.write_msdos_file("TWENTY.BIN", TWENTY);
    s.press('p').press('d').press('m').esc();
    s.run_until_idle();
    EXPECT_EQ(printer.bytes(), "");
    EXPECT_EQ(s.text(1, 30, 19), "[ Print File Menu ]");
}

TEST(PrintScenario, UnreachablePrinterIsAWriteFault) {
    EnvironmentVariable printer("VESKAROT_PRN", "/nonexistent-veskarot-dir/printer.out");
    Scenario s;
    dump_msdos(s, 'p');
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Print File - Write fault");
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(host::open_handle_count(), 0) << "the file being printed is closed";
}

}  // namespace
}  // namespace vk::test
