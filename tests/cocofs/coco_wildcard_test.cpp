// Wildcard patterns made from typed text, and the match of a name against one.
#include <gtest/gtest.h>

#include <string>

#include "cocofs/coco_wildcard.h"

namespace vk::test {
namespace {

TEST(WildcardMatch, QuestionMarksMatchAnythingOtherCharactersOnlyThemselves) {
    EXPECT_EQ(wildcard_match("HELLO   BAS", "????????BAS"), 1);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "H???????B??"), 1);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "HELLO   BAS"), 1);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "????????BAT"), 0);
    EXPECT_EQ(wildcard_match("HELLO   BAS", "HELL    ???"), 0);  // a blank only matches a blank
    EXPECT_EQ(wildcard_match("hello   bas", "????????BAS"), 0);  // nor lower case upper case
}

struct PatternCase {
    const char* typed;
    const char* pattern;  // 8 name and 3 extension characters
};

TEST(WildcardPattern, StarFillsTheRestOfItsFieldWithQuestionMarks) {
    const PatternCase cases[] = {
        {"*.*", "???????????"},       {"*", "????????   "},
        {"*.bas", "????????BAS"},     {"A*.BAS", "A???????BAS"},
        {"ABC.*", "ABC     ???"},     {"AB*CD.B*S", "AB??????B??"},
        {"?ELLO.BA?", "?ELLO   BA?"}, {"hello", "HELLO      "},
        {"PROG/BIN", "PROG    BIN"},  {"longername.text", "LONGERNATEX"},
    };
    for (const PatternCase& c : cases) {
        CocoName name;
        CocoExtension ext;
        make_wildcard_pattern(c.typed, name, ext);
        EXPECT_EQ(std::string(name) + ext, c.pattern) << c.typed;
    }
}

}  // namespace
}  // namespace vk::test
