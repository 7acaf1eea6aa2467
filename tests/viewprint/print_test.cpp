#include <gtest/gtest.h>

#include <string>

#include "app/recovery.h"
#include "dump/dump_line.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "support/environment_variable.h"
#include "support/printer_capture.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "ui/dos_helpers.h"
#include "viewprint/output_mode.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"

namespace vk::test {
namespace {

std::string heading(const std::string& name) { return "\r\nVeskarot print of file: " + name + "\r\n\r\n"; }

// Prints A:\name holding bytes in mode straight from the file, past the
// picker; keys are polled once for each byte read.
void print_msdos(Scenario& s, const std::string& name, const std::string& bytes, int mode) {
    s.write_msdos_file(name, bytes);
    settings.current_dir = "A:\\";
    print_file(Side::MSDOS, mode, name);
    host::dos_printer_close();
}

TEST(PrintFile, MsdosTextGoesOutAsItIsWithCrBeforeEachLf) {
    PrinterCapture printer;
    Scenario s;
    print_msdos(s, "T.TXT", std::string("AB\r\nC\n\r\x1a\xff", 9), ASCII_MODE);
    EXPECT_EQ(printer.bytes(), heading("T.TXT") + std::string("AB\r\r\nC\r\n\r\x1a\xff", 11));
    EXPECT_EQ(s.message(), "");
    EXPECT_EQ(host::open_handle_count(), 0);
}

// The file is read in blocks of 64 KB: a print of 200 KB makes its open,
// five reads (three full blocks, the 8 KB left, the end) and its close.
TEST(PrintFile, TheFileIsReadInLargeBlocks) {
    PrinterCapture printer;
    Scenario s;
    s.write_msdos_file("BIG.TXT", std::string(200 * 1024, 'b'));
    settings.current_dir = "A:\\";
    host::reset_dos_file_call_count();
    print_file(Side::MSDOS, ASCII_MODE, "BIG.TXT");
    EXPECT_EQ(host::dos_file_call_count(), 1 + 5 + 1);
    printer_end_job();
    EXPECT_EQ(printer.bytes().size(), heading("BIG.TXT").size() + 200 * 1024);
}

TEST(PrintFile, EmptyFilePrintsOnlyTheHeading) {
    for (int mode : {ASCII_MODE, DUMP_MODE}) {
        PrinterCapture printer;
        Scenario s;
        dump_line_reset();
        print_msdos(s, "EMPTY", "", mode);
        EXPECT_EQ(printer.bytes(), heading("EMPTY")) << mode;
        EXPECT_EQ(dump_line.dump_count, 0) << "no partial line to complete";
    }
}

TEST(PrintFile, EscBetweenBytesEndsThePrintOtherKeysAreSwallowed) {
    struct Case {
        const char* name;
        std::function<void(Scenario&)> keys;
        std::string printed;
    };
    const Case cases[] = {
        {"ESC after three bytes", [](Scenario& k) { k.idle(3).esc(); }, "ABC"},
        {"ESC at the first byte", [](Scenario& k) { k.esc(); }, ""},
        {"other keys", [](Scenario& k) { k.idle(1).press('x').press(KEY_SPACE).press_ext(SCAN_UP); }, "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        PrinterCapture printer;
        Scenario s;
        c.keys(s);
        print_msdos(s, "KEYS.TXT", "ABCDEFGH", ASCII_MODE);
        EXPECT_EQ(printer.bytes(), heading("KEYS.TXT") + c.printed) << c.name;
        EXPECT_TRUE(s.console.keys.empty()) << c.name;
        EXPECT_EQ(host::open_handle_count(), 0) << c.name;
    }
}

// A console that notes the message line the first time the print polls.
struct MessageWatcher : FakeConsole {
    const Scenario* scenario = nullptr;
    std::string message_at_first_poll;
    bool key_waiting() override {
        if (message_at_first_poll.empty()) message_at_first_poll = scenario->message();
        return FakeConsole::key_waiting();
    }
};

TEST(PrintFile, ProgressMessageWhilePrinting) {
    PrinterCapture printer;
    Scenario s;
    MessageWatcher watcher;
    watcher.scenario = &s;
    host::install_console(&watcher);
    print_msdos(s, "HELLO.BAS", "10 PRINT", ASCII_MODE);
    EXPECT_EQ(watcher.message_at_first_poll, " Printing file HELLO.BAS - ESC key to abort");
    EXPECT_EQ(s.message(), "");
    host::install_console(&s.console);
}

TEST(PrintDump, FullAndPartialLinesAreEightyColumns) {
    PrinterCapture printer;
    Scenario s;
    dump_line_reset();
    const std::string bytes = std::string("Hello, world!\r\n\0\0\0", 18) + "AB";
    for (char c : bytes) print_dump_byte(static_cast<std::uint8_t>(c));
    ASSERT_EQ(dump_line.dump_count, 2);
    print_dump_end_line();
    printer_end_job();
    const std::string line1 = "0000: 48 65 6C 6C 6F 2C 20 77 6F 72 6C 64 21 0D 0A 00 00 00 *Hello, world!.....*";
    const std::string line2 = "0012: 41 42 " + std::string(48, ' ') + "*AB" + std::string(16, ' ') + "*";
    ASSERT_EQ(line1.size(), 80u);
    ASSERT_EQ(line2.size(), 80u);
    EXPECT_EQ(printer.bytes(), line1 + "\r\n" + line2 + "\r\n");
}

TEST(PrintDump, EighteenBytesLeaveNoPartialLine) {
    PrinterCapture printer;
    Scenario s;
    dump_line_reset();
    for (int i = 0; i < 18; ++i) print_dump_byte(static_cast<std::uint8_t>(0xE0 + i));
    printer_end_job();
    EXPECT_EQ(dump_line.dump_count, 0);
    EXPECT_TRUE(dump_line.at_line_start);
    EXPECT_EQ(printer.bytes(), "0000: E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF F0 F1 *..................*\r\n");
}

TEST(PrintFile, UnreachablePrinterIsAWriteFaultAndClosesTheInput) {
    EnvironmentVariable env("VESKAROT_PRN", "/nonexistent-veskarot-dir/printer.out");
    Scenario s;
    install_break_handlers();
    error_state.operation = OP_PRINT;
    s.write_msdos_file("T.TXT", "text");
    settings.current_dir = "A:\\";
    try {
        print_file(Side::MSDOS, ASCII_MODE, "T.TXT");
        ADD_FAILURE() << "the print went on";
    } catch (const AbortToMenu& abort) {
        EXPECT_EQ(abort.code, 11);
    }
    EXPECT_EQ(host::open_handle_count(), 0);
    show_error();
    EXPECT_EQ(s.message(), " Print File - Write fault");
}

TEST(PrintFile, MissingMsdosFileIsNotFoundWhileOpeningAndPrintsNothing) {
    PrinterCapture printer;
    Scenario s;
    settings.current_dir = "A:\\";
    error_state.operation = OP_PRINT;
    try {
        print_file(Side::MSDOS, ASCII_MODE, "NOFILE.TXT");
        ADD_FAILURE() << "the print went on";
    } catch (const AbortToMenu& abort) {
        EXPECT_EQ(abort.code, PE_FILE_NOT_FOUND);
    }
    show_error();
    EXPECT_EQ(s.message(), " Print File - Selected file not found while opening file");
    EXPECT_EQ(printer.bytes(), "");
}

}  // namespace
}  // namespace vk::test
