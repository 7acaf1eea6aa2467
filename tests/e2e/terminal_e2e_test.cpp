// The real program in a real terminal: started in a tmux pane, read from the
// pane, typed at through tmux.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/required_tool.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test: the MS-DOS drive A and the working directory.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (fs::temp_directory_path() / "veskarot-e2e-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~TempDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether text is a single line holding message.
::testing::AssertionResult is_one_line_with(const std::string& text, const std::string& message) {
    bool one_line = !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
    if (one_line && text.find(message) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "standard error was \"" << text << "\"";
}

// The program's command line, as the shell in the pane runs it.
std::string program_command(const fs::path& drive_a) {
    return shell_quote(VESKAROT_BINARY) + " --drive " + shell_quote("A=" + drive_a.string());
}

bool primary_menu_shown(const std::vector<std::string>& rows) {
    return rows.size() > 2 && rows[1].find("[ Primary Menu ]") != std::string::npos &&
           rows[2].find("Copy") != std::string::npos;
}

// The whitespace-separated words of the screen, for reading stty's report.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

bool has_word(const std::vector<std::string>& list, const std::string& word) {
    for (const std::string& item : list)
        if (item == word) return true;
    return false;
}

class TerminalEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL(TmuxSession::available(), "tmux");
        ASSERT_FALSE(directory.path().empty());
    }
    TempDirectory directory;
};

TEST_F(TerminalEndToEnd, StartsOnThePrimaryMenuAndEndsWithTheFarewell) {
    TmuxSession session(80, 25, "sh -c " + shell_quote(program_command(directory.path()) + "; echo EXIT=$?; sleep 60"),
                        directory.path());
    ASSERT_TRUE(session.wait_for(primary_menu_shown)) << session.screen_text();
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text("[ Terminate VESKAROT ]")) << session.screen_text();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("EXIT=")) << session.screen_text();
    std::string screen = session.screen_text();
    EXPECT_NE(screen.find("Thank you for using VESKAROT V2.10."), std::string::npos) << screen;
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
}

// Under the C locale the frames come through the terminal's line-drawing set,
// which tmux reports by its letters: every junction of the main screen is at
// its place, the open menu's double-line corners as single ones, and every
// framed row is 80 columns wide from border to border.
TEST_F(TerminalEndToEnd, AsciiLocaleKeepsEveryFrameInPlace) {
    TmuxSession session(
        80, 25,
        "sh -c " + shell_quote("env -u LC_ALL -u LC_CTYPE LANG=C " + program_command(directory.path()) + "; sleep 60"),
        directory.path());
    ASSERT_TRUE(session.wait_for(primary_menu_shown)) << session.screen_text();
    std::vector<std::string> rows = session.screen();
    ASSERT_GE(rows.size(), 24u) << session.screen_text();
    // clang-format off
    struct Place { std::size_t row, col; char letter; };
    const Place places[] = {
        {1, 0, 'l'}, {1, 79, 'k'}, {4, 0, 'm'}, {4, 79, 'j'},             // the open menu's panel
        {6, 0, 't'}, {6, 64, 'w'}, {6, 79, 'u'}, {10, 64, 't'}, {10, 79, 'u'},
        {15, 64, 't'}, {15, 79, 'u'}, {23, 0, 'm'}, {23, 64, 'v'}, {23, 79, 'j'},
        {2, 0, 'x'}, {12, 64, 'x'}, {23, 30, 'q'},
    };
    // clang-format on
    for (const Place& place : places) {
        ASSERT_GT(rows[place.row].size(), place.col) << session.screen_text();
        EXPECT_EQ(rows[place.row][place.col], place.letter) << place.row << "," << place.col << "\n"
                                                            << session.screen_text();
    }
    for (std::size_t row = 1; row <= 23; ++row)
        EXPECT_EQ(rows[row].size(), 80u) << row << "\n" << session.screen_text();
    EXPECT_EQ(session.screen_text().find('?'), std::string::npos) << session.screen_text();
}

// A printer command that stops reading: the print waits for it with the
// keyboard polled and the screen shown, and ESC typed in the terminal ends
// the print at once (the command sleeps far longer than any wait here).
TEST_F(TerminalEndToEnd, EscEndsAPrintToACommandThatStoppedReading) {
    std::ofstream(directory.path() / "BIG.TXT") << std::string(1024 * 1024, 'b');
    const std::string program = "VESKAROT_PRN='|sleep 60' " + program_command(directory.path());
    TmuxSession session(80, 25, "sh -c " + shell_quote(program + "; echo EXIT=$?; sleep 60"), directory.path());
    ASSERT_TRUE(session.wait_for(primary_menu_shown)) << session.screen_text();
    session.send_keys({"p", "a", "m"});
    ASSERT_TRUE(session.wait_for_text("BIG.TXT")) << session.screen_text();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Printing file BIG.TXT - ESC key to abort")) << session.screen_text();
    session.send_keys({"Escape"});
    // The printer takes nothing: after a few seconds the rest is dropped.
    ASSERT_TRUE(session.wait_for([](const std::vector<std::string>& rows) {
        return rows.size() == 25 && rows[1].find("[ Primary Menu ]") != std::string::npos &&
               rows[24].find("Print File - Printer took nothing, rest of print dropped") != std::string::npos;
    })) << session.screen_text();
    session.send_keys({"Escape", "Enter"});
    ASSERT_TRUE(session.wait_for_text("EXIT=0")) << session.screen_text();
}

// An ending signal restores the terminal: cooked mode with echo again, the
// alternate screen left, and the exit status 128 + the signal.
TEST_F(TerminalEndToEnd, EndingSignalRestoresTheTerminal) {
    struct Row {
        int signal_number;
        const char* status;
    };
    const Row rows[] = {{SIGTERM, "EXIT=143"}, {SIGHUP, "EXIT=129"},  {SIGINT, "EXIT=130"},  {SIGQUIT, "EXIT=131"},
                        {SIGPIPE, "EXIT=141"}, {SIGUSR1, "EXIT=138"}, {SIGUSR2, "EXIT=140"}, {SIGALRM, "EXIT=142"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        TmuxSession session(
            80, 25, "sh -c " + shell_quote(program_command(directory.path()) + "; echo EXIT=$?; stty -a; sleep 60"),
            directory.path());
        ASSERT_TRUE(session.wait_for(primary_menu_shown)) << session.screen_text();
        int pid = session.program_pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, row.signal_number), 0);
        ASSERT_TRUE(session.wait_for_text("EXIT=")) << session.screen_text();
        ASSERT_TRUE(session.wait_for_text("icanon")) << session.screen_text();
        std::string screen = session.screen_text();
        EXPECT_NE(screen.find(row.status), std::string::npos) << screen;
        std::vector<std::string> settings = words(screen);
        EXPECT_TRUE(has_word(settings, "icanon")) << screen;
        EXPECT_TRUE(has_word(settings, "echo")) << screen;
        EXPECT_TRUE(has_word(settings, "isig")) << screen;
        EXPECT_FALSE(has_word(settings, "-icanon")) << screen;
        EXPECT_FALSE(has_word(settings, "-echo")) << screen;
        EXPECT_EQ(screen.find("[ Primary Menu ]"), std::string::npos) << screen;
    }
}

TEST_F(TerminalEndToEnd, TooSmallTerminalIsRefused) {
    fs::path errors = directory.path() / "stderr.txt";
    TmuxSession session(70, 20,
                        "sh -c " + shell_quote(program_command(directory.path()) + " 2>" +
                                               shell_quote(errors.string()) + "; echo EXIT=$?; sleep 60"),
                        directory.path());
    ASSERT_TRUE(session.wait_for_text("EXIT=")) << session.screen_text();
    EXPECT_NE(session.screen_text().find("EXIT=1"), std::string::npos) << session.screen_text();
    EXPECT_TRUE(is_one_line_with(read_file(errors), "the terminal is 70 x 20; at least 80 x 25 is needed"));
}

// A terminal whose type cannot show the screen is refused before anything
// reaches it: the text the shell wrote before the program stays where it was,
// and the next text follows it on the same line.
TEST_F(TerminalEndToEnd, TerminalTypeThatCannotShowTheScreenIsRefused) {
    struct Row {
        const char* environment;
        const char* message;
    };
    const Row rows[] = {
        {"TERM=dumb", "the terminal type \"dumb\" cannot place the cursor or clear the screen"},
        {"TERM=no-such-terminal-type", "the terminal type \"no-such-terminal-type\" is unknown"},
        {"-u TERM", "TERM is not set, so the terminal type is unknown"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.environment);
        fs::path errors = directory.path() / "stderr.txt";
        TmuxSession session(80, 25,
                            "sh -c " + shell_quote("printf BEFORE; env " + std::string(row.environment) + " " +
                                                   program_command(directory.path()) + " 2>" +
                                                   shell_quote(errors.string()) + "; echo EXIT=$?; sleep 60"),
                            directory.path());
        ASSERT_TRUE(session.wait_for_text("EXIT=")) << session.screen_text();
        std::vector<std::string> screen = session.screen();
        ASSERT_FALSE(screen.empty());
        EXPECT_EQ(screen[0], "BEFOREEXIT=1") << session.screen_text();
        EXPECT_TRUE(is_one_line_with(read_file(errors), row.message));
    }
}

// No terminal at all: input from /dev/null, output to a file.
TEST(TerminalWithoutTerminal, IsRefusedWithOneLine) {
    TempDirectory directory;
    ASSERT_FALSE(directory.path().empty());
    fs::path out = directory.path() / "stdout.txt";
    fs::path errors = directory.path() / "stderr.txt";
    std::string command = "cd " + shell_quote(directory.path().string()) + " && " + program_command(directory.path()) +
                          " </dev/null >" + shell_quote(out.string()) + " 2>" + shell_quote(errors.string());
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(is_one_line_with(read_file(errors), "standard input and standard output must be a terminal"));
    EXPECT_EQ(read_file(out), "");
}

}  // namespace
}  // namespace vk::test
