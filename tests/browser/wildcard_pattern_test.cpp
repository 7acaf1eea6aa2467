#include <gtest/gtest.h>

#include <string>

#include "browser/wildcard_entry.h"

namespace vk::test {
namespace {

struct PatternCase {
    const char* typed;
    const char* pattern;  // 8 name and 3 extension characters
};

TEST(WildcardPattern, StarFillsTheRestOfItsFieldWithQuestionMarks) {
    const PatternCase cases[] = {
        {"*.*", "???????????"},
        {"*", "????????   "},
        {"*.bas", "????????BAS"},
        {"A*.BAS", "A???????BAS"},
        {"ABC.*", "ABC     ???"},
        {"AB*CD.B*S", "AB??????B??"},
        {"?ELLO.BA?", "?ELLO   BA?"},
        {"hello", "HELLO      "},
        {"PROG/BIN", "PROG    BIN"},
        {"longername.text", "LONGERNATEX"},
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
