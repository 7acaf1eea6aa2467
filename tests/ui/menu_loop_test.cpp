#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_state.h"
#include "support/scenario.h"
#include "ui/keyboard.h"
#include "ui/menu_loop.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

// What each call of an item's operation saw.
struct Call {
    int item;
    int argument;
    int operation;
    std::string title;
};
std::vector<Call> calls;

void record(int item, int argument) { calls.push_back({item, argument, error_state.operation, work_title}); }
void first_item(int argument) { record(0, argument); }
void second_item(int argument) { record(1, argument); }

const MenuItem two_items[] = {
    {33, "Alpha", first_item, "The first"},
    {40, "Beta", second_item, "The second"},
};
const MenuItem one_missing[] = {
    {33, "Alpha", first_item, "The first"},
    {40, "Beta", nullptr, "Not there yet"},
};

constexpr const char* NOT_IMPLEMENTED = "Selected function is currently not implemented.";

TEST(RunSubMenu, HandsChosenItemsOnAsTheRulesSay) {
    struct Case {
        const char* what;
        SubMenuRules rules;
        std::vector<Call> expected;
    };
    const Case cases[] = {
        {"defaults: argument 0, operation and title kept", {}, {{1, 0, OP_COPY, "kept"}, {0, 0, OP_COPY, "kept"}}},
        {"fixed argument and operation",
         {.operation = OP_OPTIONS, .argument = 1},
         {{1, 1, OP_OPTIONS, "kept"}, {0, 1, OP_OPTIONS, "kept"}}},
        {"the chosen index", {.pass_selection = true}, {{1, 1, OP_COPY, "kept"}, {0, 0, OP_COPY, "kept"}}},
        {"operation and work title set",
         {.operation = OP_DIRECTORY, .work_title = "[ File Directory ]"},
         {{1, 0, OP_DIRECTORY, "[ File Directory ]"}, {0, 0, OP_DIRECTORY, "[ File Directory ]"}}},
    };
    for (const Case& c : cases) {
        Scenario s;
        calls.clear();
        error_state.operation = OP_COPY;
        work_title = "kept";
        s.press('b');
        s.press('a');
        s.press(KEY_ESC);
        run_sub_menu(two_items, "[ Test Menu ]", c.rules);
        ASSERT_EQ(calls.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].item, c.expected[i].item) << c.what;
            EXPECT_EQ(calls[i].argument, c.expected[i].argument) << c.what;
            EXPECT_EQ(calls[i].operation, c.expected[i].operation) << c.what;
            EXPECT_EQ(calls[i].title, c.expected[i].title) << c.what;
        }
        EXPECT_TRUE(s.console.keys.empty()) << c.what;
    }
}

TEST(RunSubMenu, ReturnsToTheItemChosenLast) {
    Scenario s;
    calls.clear();
    s.press('b');
    s.press(KEY_ENTER);  // the menu comes back on Beta
    s.press(KEY_ESC);
    run_sub_menu(two_items, "[ Test Menu ]", {.pass_selection = true});
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1].item, 1);
}

TEST(RunSubMenu, ItemWithoutOperationReportsAndStays) {
    Scenario s;
    calls.clear();
    s.press('b');
    // The menu waits for the next key with the report on the message line.
    EXPECT_THROW(run_sub_menu(one_missing, "[ Test Menu ]"), ScriptExhausted);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(s.screen().find(NOT_IMPLEMENTED), std::string::npos);
}

TEST(RunSubMenu, ItemWithoutOperationCanEndTheMenu) {
    Scenario s;
    calls.clear();
    s.press('b');
    s.press('a');  // left unread: the menu has ended
    run_sub_menu(one_missing, "[ Test Menu ]", {.unimplemented_ends = true});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(s.console.keys.size(), 1U);
    EXPECT_EQ(s.screen().find(NOT_IMPLEMENTED), std::string::npos);
}

}  // namespace
}  // namespace vk::test
