// Whole runs of the program: View and Print chosen on the menus, the file
// picked in the browser with Enter, the keys polled once for each byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cocodisk/diskette_parameters.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/diskette_types.h"
#include "platform/dos/dos.h"
#include "support/coco_disk.h"
#include "support/environment_variable.h"
#include "support/printer_capture.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "support/temp_dir.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

const std::string TWENTY("Hello, world!\r\n\0\0\0AB", 20);
const std::string HEADING = "\r\nVeskarot print of file: TWENTY.BIN\r\n\r\n";
const std::string FULL_LINE = "0000: 48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 00 00 00 *Hello, world!.....*\r\n";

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
    EXPECT_EQ(s.text(2, 1, 78), "0000:48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 00 00 00  Hello, world!.....");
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
        return call.op == host::DiskOp::Read && call.track != 17 ? host::DISK_TIMEOUT : 0;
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
    const std::string one =
        HEADING + FULL_LINE + "0012: 41 42 " + std::string(48, ' ') + "*AB" + std::string(16, ' ') + "*\r\n";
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

// A console that presses ESC once, at the first poll that finds the printer
// a block or more behind: the print is then waiting for a printer that
// takes nothing.
struct EscWhilePrinterBehind : FakeConsole {
    bool pressed = false;
    bool key_waiting() override {
        if (!pressed && host::dos_printer_behind()) {
            keys.push_front(KEY_ESC);
            pressed = true;
        }
        return FakeConsole::key_waiting();
    }
};

// Back on the Print menu with nothing said, no file open and no job left.
void expect_print_abandoned(const Scenario& s) {
    EXPECT_EQ(s.message(), "") << "not a write fault once the command ended";
    EXPECT_EQ(s.text(1, 30, 19), "[ Print File Menu ]");
    EXPECT_EQ(host::open_handle_count(), 0);
    EXPECT_TRUE(host::dos_printer_finish(0)) << "the job was abandoned";
}

// After ESC the print reads no more and waits for the printer to take what
// it made; one that takes nothing for seconds has the rest dropped, and the
// message says so.
TEST(PrintScenario, EscOnAPrinterThatTakesNothingDropsTheRestAndSaysSo) {
    EnvironmentVariable printer("VESKAROT_PRN", "|sleep 30");
    Scenario s;
    EscWhilePrinterBehind console;
    host::install_console(&console);
    s.write_msdos_file("BIG.TXT", std::string(1024 * 1024, 'b'));
    for (int key : {int{'p'}, int{'a'}, int{'m'}, KEY_ENTER}) console.push(key);
    s.run_until_idle();
    EXPECT_TRUE(console.pressed) << "the print waited for the printer";
    EXPECT_TRUE(console.keys.empty());
    EXPECT_EQ(s.message(), " Print File - Printer took nothing, rest of print dropped");
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
    EXPECT_EQ(host::open_handle_count(), 0);
    EXPECT_TRUE(host::dos_printer_finish(0)) << "the job was abandoned";
    host::install_console(&s.console);
}

// A command that reads nothing and does not end: ESC ends the print and its
// job at once, whether it comes between two bytes or while the end of the
// job waits for the command.
TEST(PrintScenario, EscEndsAPrintWhoseCommandDoesNotEnd) {
    const struct {
        const char* name;
        int polls_before_esc;
    } cases[] = {
        {"ESC between two bytes", 1}, {"ESC while the end of the job waits", 3},  // one poll for each byte
    };
    for (const auto& c : cases) {
        TempDir out;
        const std::string marker = (out.path() / "ended").string();
        const std::string command = "|sleep 30; echo > '" + marker + "'";
        EnvironmentVariable printer("VESKAROT_PRN", command.c_str());
        Scenario s;
        s.write_msdos_file("ABC.TXT", "ABC");
        s.press('p').press('a').press('m').enter().idle(c.polls_before_esc).esc();
        s.run_until_idle();
        EXPECT_TRUE(s.console.keys.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(marker)) << c.name << ": the command was not waited for";
        expect_print_abandoned(s);
    }
}

}  // namespace
}  // namespace vk::test
