// The shell in a real terminal: the program leaves its screen for the
// command processor named by COMSPEC and comes back to it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

TEST(DosShellEndToEnd, ShellRunsACommandAndExitReturnsToTheRestoredScreen) {
    REQUIRE_TOOL(TmuxSession::available(), "tmux");
    TempDir drive;
    const std::string program = "env COMSPEC=/bin/sh PS1='$ ' " + shell_quote(VESKAROT_BINARY) + " --drive " +
                                shell_quote("A=" + drive.path().string());
    TmuxSession session(80, 25, "sh -c " + shell_quote(program + "; echo EXIT=$?; sleep 60"), drive.path());
    ASSERT_TRUE(session.wait_for_text("[ Primary Menu ]")) << session.screen_text();
    const std::string before = session.screen_text();
    ASSERT_NE(before.find("Loaded:    0"), std::string::npos) << before;

    session.send_keys({"s"});
    ASSERT_TRUE(session.wait_for_text("Enter \"EXIT\" to return to VESKAROT.")) << session.screen_text();
    EXPECT_EQ(session.screen_text().find("[ Primary Menu ]"), std::string::npos);
    session.send_keys({"echo shell-ran > proof.txt; echo done-$((1 + 1))", "Enter"});
    ASSERT_TRUE(session.wait_for_text("done-2")) << session.screen_text();
    session.send_keys({"exit", "Enter"});
    ASSERT_TRUE(session.wait_for_text("[ Primary Menu ]")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_text("Loaded:    0")) << session.screen_text();
    const std::string after = session.screen_text();
    EXPECT_NE(after.find("VESKAROT - V2.10"), std::string::npos) << after;
    EXPECT_NE(after.find("MSDOS Drive: A"), std::string::npos) << after;
    EXPECT_EQ(after.find("done-2"), std::string::npos) << after;  // the shell's lines are gone
    EXPECT_EQ(drive.read("proof.txt"), "shell-ran\n");            // ran in the MS-DOS directory

    session.send_keys({"Escape", "Enter"});
    ASSERT_TRUE(session.wait_for_text("EXIT=0")) << session.screen_text();
    EXPECT_NE(session.screen_text().find("Thank you for using VESKAROT V2.10."), std::string::npos);
}

}  // namespace
}  // namespace vk::test
