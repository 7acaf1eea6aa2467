// The standard printer: a file or a command, text mode, write faults.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "platform/dos.h"
#include "support/dos_drive_fixture.h"
#include "support/environment_variable.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

const std::string SENT = std::string("Line 1\nLine 2\r\n\n\x1A\xFF\x00 end", 23);
const std::string PRINTED = std::string("Line 1\r\nLine 2\r\r\n\r\n\x1A\xFF\x00 end", 26);

class DosPrinter : public DosDriveTest {
protected:
    // Takes the printer setting (nullptr: unset) and a PATH for this test.
    void use_printer(const char* setting, const char* path = nullptr) {
        printer_.emplace("VESKAROT_PRN", setting);
        if (path) path_.emplace("PATH", path);
        host::reset_dos_services();
        host::dos_set_critical_handler(throw_critical);
    }
    void print(const std::string& bytes) {
        host::dos_printer_write(bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    // A whole job: the bytes, then the end of the job.
    void print_job(const std::string& bytes) {
        print(bytes);
        host::dos_printer_close();
    }
    // Each byte on its own, as the print loop sends them.
    void print_bytewise(const std::string& bytes) {
        for (char c : bytes) host::dos_printer_write(&c, 1);
    }
    void TearDown() override {
        DosDriveTest::TearDown();
        printer_.reset();
        path_.reset();
    }
    TempDir spool;

private:
    std::optional<EnvironmentVariable> printer_;
    std::optional<EnvironmentVariable> path_;
};

TEST_F(DosPrinter, AFileReceivesTheTextWithCrBeforeEveryLfAndIsAppendedTo) {
    const auto file = spool.path() / "printer.out";
    use_printer(file.c_str());
    print_job(SENT);
    EXPECT_EQ(spool.read("printer.out"), PRINTED);
    print_bytewise(SENT);
    host::dos_printer_close();
    EXPECT_EQ(spool.read("printer.out"), PRINTED + PRINTED);
    host::dos_printer_close();  // nothing open: nothing happens
}

TEST_F(DosPrinter, ACommandReceivesTheSameBytes) {
    const auto file = spool.path() / "piped.out";
    const std::string setting = "|cat > '" + file.string() + "'";
    use_printer(setting.c_str());
    print_bytewise(SENT);
    host::dos_printer_close();  // waits for the command
    EXPECT_EQ(spool.read("piped.out"), PRINTED);
}

TEST_F(DosPrinter, UnsetItIsLprWhenOnThePath) {
    const auto bin = spool.path() / "bin";
    spool.write("bin/lpr", "#!/bin/sh\ncat > '" + (spool.path() / "lpr.out").string() + "'\n");
    chmod((bin / "lpr").c_str(), 0755);
    const std::string path = bin.string() + ":/usr/bin:/bin";
    use_printer(nullptr, path.c_str());
    print_job(SENT);
    EXPECT_EQ(spool.read("lpr.out"), PRINTED);
}

TEST_F(DosPrinter, UnsetWithoutLprItIsVeskarotPrnInTheStartDirectory) {
    const auto before = fs::current_path();
    fs::current_path(spool.path());
    use_printer(nullptr, (spool.path() / "empty-bin").c_str());
    fs::current_path(before);  // the start directory was taken at reset
    print_job(SENT);
    EXPECT_EQ(spool.read("VESKAROT.PRN"), PRINTED);
    // The same for an empty setting, and a relative file is in the start directory too.
    use_printer("");
    fs::current_path(spool.path());
    use_printer("relative.prn");
    fs::current_path(before);
    print_job("x\n");
    EXPECT_EQ(spool.read("relative.prn"), "x\r\n");
}

TEST_F(DosPrinter, APrinterThatCannotBeReachedIsAWriteFault) {
    use_printer("/nonexistent/dir/printer.out");
    EXPECT_EQ(critical_code([&] { print("x"); }), 10);
    EXPECT_EQ(critical_code([&] { print("x"); }), 10);  // and again at the next try

    // A command that fails: at the latest its end is the fault.
    for (const char* command : {"|exit 3", "|no-such-printer-command-anywhere", "|kill -9 $$"}) {
        use_printer(command);
        EXPECT_EQ(critical_code([&] { print_job("x"); }), 10) << command;
    }
}

TEST_F(DosPrinter, ACommandThatStopsReadingIsAWriteFaultNotTheEnd) {
    use_printer("|head -c 10 > /dev/null");
    const std::string page(256 * 1024, 'p');
    EXPECT_EQ(critical_code([&] {
                  for (int i = 0; i < 16; ++i) print(page);
              }),
              10);
    // Still alive, SIGPIPE back as it was, and the next job starts afresh.
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    const auto file = spool.path() / "after.out";
    const std::string setting = "|cat > '" + file.string() + "'";
    use_printer(setting.c_str());
    print_job("ok\n");
    EXPECT_EQ(spool.read("after.out"), "ok\r\n");
}

TEST_F(DosPrinter, AFullDiskIsAWriteFault) {
    use_printer("/dev/full");
    EXPECT_EQ(critical_code([&] { print("x"); }), 10);
}

}  // namespace
}  // namespace vk::test
