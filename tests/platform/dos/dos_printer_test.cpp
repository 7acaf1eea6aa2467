// The standard printer: a file or a command, text mode, write faults.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "platform/dos/dos.h"
#include "support/dos_drive_fixture.h"
#include "support/environment_variable.h"
#include "support/state_probes.h"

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
    void print(const std::string& bytes) { host::dos_printer_write(bytes.data(), static_cast<unsigned>(bytes.size())); }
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
                  host::dos_printer_close();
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

TEST_F(DosPrinter, BytesReachTheFileABlockAtATimeAndAllOfThemAtTheEnd) {
    const auto file = spool.path() / "blocks.out";
    use_printer(file.c_str());
    print("small\n");
    EXPECT_EQ(fs::file_size(file), 0u) << "a short job waits for its end";
    const std::string page(100 * 1024, 'p');
    print(page);
    const auto during = fs::file_size(file);
    EXPECT_GT(during, 0u) << "full blocks go out while the job runs";
    EXPECT_FALSE(host::dos_printer_behind()) << "a file takes every block at once";
    host::dos_printer_close();
    EXPECT_EQ(spool.read("blocks.out"), "small\r\n" + page);

    // An abandoned job still hands over what the printer takes at once.
    print("left\n");
    host::dos_printer_abandon();
    EXPECT_EQ(spool.read("blocks.out"), "small\r\n" + page + "left\r\n");
    EXPECT_TRUE(host::dos_printer_finish(0)) << "no job open any more";
}

TEST_F(DosPrinter, SigpipeIsIgnoredForTheWholeJobAndPutBackAtItsEnd) {
    const auto sigpipe = [] {
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        return now.sa_handler;
    };
    const auto file = spool.path() / "job.out";
    use_printer(file.c_str());
    print("a");
    EXPECT_EQ(sigpipe(), SIG_IGN);
    host::dos_printer_close();
    EXPECT_EQ(sigpipe(), SIG_DFL);
    print("b");
    host::dos_printer_abandon();
    EXPECT_EQ(sigpipe(), SIG_DFL);
}

// A full disk refuses a short job when it ends and a long one as soon as a
// block goes out; either way the next job starts afresh.
TEST_F(DosPrinter, AFullDiskIsAWriteFaultAtTheNextFlush) {
    use_printer("/dev/full");
    print("x");
    EXPECT_EQ(critical_code([&] { host::dos_printer_close(); }), 10);
    EXPECT_EQ(critical_code([&] { print(std::string(64 * 1024, 'x')); }), 10);
    EXPECT_TRUE(host::dos_printer_finish(0)) << "the failed job is over";
    EXPECT_EQ(critical_code([&] { print_job("y"); }), 10);
}

// A command that stops reading: nothing waits for it unless asked to, and
// the job can always be abandoned.
TEST_F(DosPrinter, ACommandThatStallsNeverBlocksTheProgram) {
    use_printer("|sleep 30");
    const std::string page(256 * 1024, 's');
    print(page);  // more than the pipe holds
    print(page);
    EXPECT_TRUE(host::dos_printer_behind());
    host::dos_printer_wait(0);
    host::dos_printer_wait(5);
    EXPECT_TRUE(host::dos_printer_behind());
    EXPECT_FALSE(host::dos_printer_finish(5));
    host::dos_printer_abandon();
    EXPECT_TRUE(host::dos_printer_finish(0));

    // A short job to it ends only when the command does: finish says so.
    use_printer("|sleep 30");
    print("short\n");
    EXPECT_FALSE(host::dos_printer_finish(5));
    host::dos_printer_abandon();

    const auto file = spool.path() / "after.out";
    const std::string setting = "|cat > '" + file.string() + "'";
    use_printer(setting.c_str());
    print_job("next\n");
    EXPECT_EQ(spool.read("after.out"), "next\r\n");
}

}  // namespace
}  // namespace vk::test
