#include <gtest/gtest.h>

#include <string>

#include "cocofs/coco_names.h"

namespace vk {
namespace {

TEST(CocoNames, NamesAndExtensionsAreCutPaddedAndUpperCased) {
    struct Case {
        std::string text;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"hello.bas", "HELLO   ", "BAS"},
        {"PROG/BIN", "PROG    ", "BIN"},
        {"a.b.x", "A       ", "B.X"},
        {"abcdefghijk", "ABCDEFGH", "   "},
        {"readme.text", "README  ", "TEX"},
        {"", "        ", "   "},
        {".bas", "        ", "BAS"},
        {"my file.t-1", "MY FILE ", "T-1"},
        {"x.", "X       ", "   "},
        {"\xE9t\xE9.z", "\xE9T\xE9     ", "Z  "},          // only a-z change
        {std::string("ab\0cd.ef", 8), "AB      ", "   "},  // a NUL ends the text
    };
    for (const Case& c : cases) {
        CocoName name;
        CocoExtension ext;
        std::fill(std::begin(name), std::end(name), 'Q');
        std::fill(std::begin(ext), std::end(ext), 'Q');
        normalize_coco_name(c.text, name);
        normalize_coco_extension(c.text, ext);
        EXPECT_EQ(std::string(name, 9), std::string(c.name) + '\0') << c.text;
        EXPECT_EQ(std::string(ext, 4), std::string(c.ext) + '\0') << c.text;
    }
}

}  // namespace
}  // namespace vk
