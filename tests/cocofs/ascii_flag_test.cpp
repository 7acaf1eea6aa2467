#include "cocofs/ascii_flag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct FlagCase {
    const char* what;
    int type;
    std::vector<std::uint8_t> content;
    std::uint8_t flag;
};

TEST(AsciiFlag, FollowsTypeAndContent) {
    const std::vector<FlagCase> cases = {
        {"ASCII BASIC", 0, bytes("10 PRINT \"HI\"\r20 GOTO 10\r"), COCO_FLAG_ASCII},
        {"tokenised BASIC", 0, {0xFF, 0x00, 0x05, 0x26, 0x07, 0x00, 0x0A, 0x87}, COCO_FLAG_BINARY},
        {"0xFF with a length beyond the file", 0, {0xFF, 0x10, 0x00, 0x01}, COCO_FLAG_BINARY},
        {"sequential data", 1, bytes("\"JOHN\",42\r\n"), COCO_FLAG_ASCII},
        {"text with tabs and a form feed", 1, bytes("A\tB\r\fPAGE 2\r"), COCO_FLAG_ASCII},
        {"text with another control byte", 1,
         bytes("A\x1B"
               "B\r"),
         COCO_FLAG_BINARY},
        {"binary data", 1, {0x01, 0x02, 0x00}, COCO_FLAG_BINARY},
        {"empty BASIC file", 0, {}, COCO_FLAG_ASCII},
        {"machine language that happens to be text", 2, bytes("ABC"), COCO_FLAG_BINARY},
        {"text that is not printable", 3, {0x00, 0x80}, COCO_FLAG_ASCII},
        {"high bit in a BASIC file", 0, bytes("10 REM \x80\r"), COCO_FLAG_BINARY},
    };
    for (const FlagCase& c : cases) {
        EXPECT_EQ(coco_ascii_flag_for(c.type, c.content), c.flag) << c.what;
        // A copy meets the content block by block: any split gives the same flag.
        for (std::size_t split = 0; split <= c.content.size(); ++split) {
            AsciiFlagScan scan;
            const std::span<const std::uint8_t> content(c.content);
            ascii_flag_feed(scan, content.first(split));
            ascii_flag_feed(scan, content.subspan(split));
            EXPECT_EQ(ascii_flag_of(scan, c.type), c.flag) << c.what << ", split at " << split;
        }
    }
}

}  // namespace
}  // namespace vk
