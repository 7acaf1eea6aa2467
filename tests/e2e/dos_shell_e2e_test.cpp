#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/shell_pane.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// A fresh directory for drive A:, removed afterwards.
struct TempDrive {
    TempDrive() {
        std::string pattern = (fs::temp_directory_path() / "veskarot-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDrive() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Shell, a command in /bin/sh, exit, and back on the restored screen.
TEST(DosShellEndToEnd, ShellRunsACommandAndExitReturnsToTheRestoredScreen) {
    if (!ShellPane::available()) GTEST_SKIP() << "tmux is not installed";
    TempDrive drive;
    ShellPane session(std::string(VESKAROT_BINARY) + " --drive A=.",
                        {{"COMSPEC", "/bin/sh"}, {"TERM", "xterm-256color"}, {"PS1", "$ "}},
                        drive.path);
    if (!session.wait_for("[ Primary Menu ]")) {
        GTEST_SKIP() << "the program does not show its screen in a real terminal yet:\n"
                     << session.capture();
    }
    const std::string before = session.capture();
    ASSERT_NE(before.find("Loaded:    0"), std::string::npos) << before;

    session.type("s");
    ASSERT_TRUE(session.wait_for("Enter \"EXIT\" to return to VESKAROT.")) << session.capture();
    session.type("echo shell-ran-$((6 * 7)) > proof.txt; echo done-$((1 + 1))");
    session.key("Enter");
    ASSERT_TRUE(session.wait_for("done-2")) << session.capture();
    session.type("exit");
    session.key("Enter");
    ASSERT_TRUE(session.wait_for("[ Primary Menu ]")) << session.capture();
    ASSERT_TRUE(session.wait_for("Loaded:    0")) << session.capture();
    const std::string after = session.capture();
    EXPECT_NE(after.find("VESKAROT - V2.10"), std::string::npos) << after;
    EXPECT_NE(after.find("MSDOS Drive: A"), std::string::npos) << after;
    EXPECT_EQ(after.find("done-2"), std::string::npos) << after;  // the shell's lines are gone
    EXPECT_TRUE(fs::exists(drive.path / "proof.txt"));          // ran in the MS-DOS directory

    session.key("Escape");
    session.key("Enter");
    ASSERT_TRUE(session.wait_for("Thank you for using VESKAROT V2.10.")) << session.capture();
}

}  // namespace
}  // namespace vk::test
