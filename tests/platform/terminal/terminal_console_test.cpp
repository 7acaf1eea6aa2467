#include "platform/terminal/terminal_console.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace vk::host {
namespace {

const char* const NOT_A_TERMINAL = "standard input and standard output must be a terminal";

TEST(TerminalConsole, Refusals) {
    struct Row {
        bool in, out;
        int rows, cols;
        std::string message;
    };
    const std::vector<Row> rows = {
        {true, true, 25, 80, ""},
        {true, true, 60, 200, ""},
        {false, true, 25, 80, NOT_A_TERMINAL},
        {true, false, 25, 80, NOT_A_TERMINAL},
        {true, true, 20, 70, "the terminal is 70 x 20; at least 80 x 25 is needed"},
        {true, true, 24, 80, "the terminal is 80 x 24; at least 80 x 25 is needed"},
        {true, true, 50, 79, "the terminal is 79 x 50; at least 80 x 25 is needed"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(terminal_refusal(row.in, row.out, row.rows, row.cols), row.message)
            << row.in << row.out << " " << row.rows << "x" << row.cols;
}

TEST(TerminalConsole, TypeRefusals) {
    struct Row {
        const char* type;
        TerminalDescription description;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"xterm", {true, true, true}, ""},
        {nullptr, {}, "TERM is not set, so the terminal type is unknown"},
        {"", {}, "TERM is not set, so the terminal type is unknown"},
        {"vt987", {false, false, false}, "the terminal type \"vt987\" is unknown"},
        {"dumb", {true, false, false}, "the terminal type \"dumb\" cannot place the cursor or clear the screen"},
        {"glass", {true, false, true}, "the terminal type \"glass\" cannot place the cursor"},
        {"noclear", {true, true, false}, "the terminal type \"noclear\" cannot clear the screen"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(terminal_type_refusal(row.type, row.description), row.message) << (row.type ? row.type : "unset");
}

// The descriptions come from the terminfo database.
TEST(TerminalConsole, DescriptionsOfKnownAndUnknownTypes) {
    TerminalDescription xterm = describe_terminal("xterm-256color");
    EXPECT_TRUE(xterm.found && xterm.addresses_cursor && xterm.clears_screen);
    TerminalDescription dumb = describe_terminal("dumb");
    EXPECT_TRUE(dumb.found);
    EXPECT_FALSE(dumb.addresses_cursor);
    EXPECT_FALSE(dumb.clears_screen);
    EXPECT_FALSE(describe_terminal("no-such-terminal-type").found);
}

// Under a test runner standard input or output is usually not a terminal:
// open refuses, and the console still works as a plain output.
TEST(TerminalConsole, OpenRefusesWithoutATerminal) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) GTEST_SKIP() << "running on a terminal";
    std::unique_ptr<Console> console = make_terminal_console();
    EXPECT_EQ(console->open(), NOT_A_TERMINAL);
    EXPECT_FALSE(console->has_colour());
    console->close();
    console->close();
}

}  // namespace
}  // namespace vk::host
