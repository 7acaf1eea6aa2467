// Executing a program: the console leaves program mode around it, the
// program gets the DOS environment and the current MS-DOS directory.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "support/dos_drive_fixture.h"
#include "support/environment_variable.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Counts the mode changes; nothing else is used by dos_exec.
class ModeCountingConsole : public host::Console {
public:
    std::string open() override { return ""; }
    void close() override {}
    void present(const host::TextScreen&) override {}
    int read_key() override { return 27; }
    bool key_waiting() override { return false; }
    void beep() override {}
    void write_console(const std::string&) override {}
    void suspend() override { ++suspended; }
    void resume() override { ++resumed; }
    bool has_colour() const override { return true; }
    int suspended = 0;
    int resumed = 0;
};

class DosExec : public DosDriveTest {
protected:
    void SetUp() override {
        DosDriveTest::SetUp();
        host::install_console(&console);
    }
    void TearDown() override {
        host::install_console(nullptr);
        DosDriveTest::TearDown();
    }
    fs::path script(const std::string& name, const std::string& body, mode_t mode = 0755) {
        const auto path = tools.write(name, body);
        chmod(path.c_str(), mode);
        return path;
    }
    ModeCountingConsole console;
    TempDir tools;  // outside the drive
};

TEST_F(DosExec, RunsAProgramBetweenSuspendAndResume) {
    EXPECT_EQ(host::dos_exec("/bin/true"), 0);
    EXPECT_EQ(console.suspended, 1);
    EXPECT_EQ(console.resumed, 1);
    EXPECT_EQ(host::dos_exec("/bin/false"), 0);  // its result is not a DOS error
    EXPECT_EQ(host::dos_exec("true"), 0);        // found on the PATH
    EXPECT_EQ(console.resumed, 3);
}

TEST_F(DosExec, AProgramThatCannotStartIsAnErrorAndNothingElse) {
    script("plain.txt", "not a program", 0644);
    script("noshebang", "echo hi\n");
    fs::create_directory(tools.path() / "dir");
    struct ExecCase {
        std::string program;
        int error;
        int mode_changes;
    };
    const ExecCase cases[] = {
        {"/nonexistent/program", 2, 0},
        {"no-such-program-anywhere", 2, 0},
        {"", 2, 0},
        {(tools.path() / "plain.txt").string(), 5, 0},
        {(tools.path() / "dir").string(), 5, 0},
        {"/bin/true; touch " + (root.path() / "INJECTED").string(), 2, 0},
        {(tools.path() / "noshebang").string(), 11, 1},  // exec refuses it once started
    };
    for (const auto& c : cases) {
        console.suspended = console.resumed = 0;
        EXPECT_EQ(host::dos_exec(c.program), c.error) << c.program;
        EXPECT_EQ(console.suspended, c.mode_changes) << c.program;
        EXPECT_EQ(console.resumed, c.mode_changes) << c.program;
    }
    EXPECT_FALSE(fs::exists(root.path() / "INJECTED"));
}

TEST_F(DosExec, TheProgramRunsInTheCurrentDirectoryWithTheDosEnvironment) {
    root.write("WORK/x");
    const auto out = tools.path() / "out.txt";
    const auto probe =
        script("probe", "#!/bin/sh\n{ pwd; echo \"$COMSPEC\"; echo \"$#\"; } > '" + out.string() + "'\n");
    EnvironmentVariable comspec("COMSPEC", nullptr);
    EnvironmentVariable shell("SHELL", probe.c_str());
    host::reset_dos_services();
    host::dos_set_critical_handler(throw_critical);
    ASSERT_EQ(host::dos_change_directory("\\WORK"), 0);
    const auto comspec_value = host::dos_getenv("COMSPEC");
    ASSERT_TRUE(comspec_value);
    EXPECT_EQ(host::dos_exec(*comspec_value), 0);
    EXPECT_EQ(tools.read("out.txt"), (fs::canonical(root.path()) / "WORK").string() + "\n" + probe.string() + "\n0\n");
}

TEST_F(DosExec, TheProgramDoesNotInheritIgnoredSignalsOrOpenFiles) {
    root.write("open.txt");
    int handle = -1;
    ASSERT_EQ(host::dos_open("OPEN.TXT", host::OpenMode::Read, handle), 0);
    host::DosFile file(handle);
    const auto out = tools.path() / "out.txt";
    const auto probe =
        script("probe", "#!/bin/sh\n{ grep -E '^SigIgn' /proc/$$/status; ls -l /proc/$$/fd | grep -c open.txt; } > '" +
                            out.string() + "'\n");
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(host::dos_exec(probe.string()), 0);
    signal(SIGPIPE, SIG_DFL);
    const std::string report = tools.read("out.txt");
    EXPECT_NE(report.find("SigIgn:\t0000000000000000\n"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.find('\n') + 1), "0\n") << report;
}

}  // namespace
}  // namespace vk::test
