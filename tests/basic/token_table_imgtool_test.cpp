// The token table against imgtool's own (mame-tools, a tool none of us
// wrote): a program of every token, one a line, lists as imgtool lists it,
// and tokenising that listing gives the program back byte for byte.
#include <gtest/gtest.h>

#include "basic/basic_program.h"
#include "basic/basic_tokens.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

// Lines 10, 20, ...: every statement token, then every function token.
std::string every_token_listing() {
    std::string listing;
    unsigned number = 10;
    for (int token = FIRST_TOKEN; token < FUNCTION_PREFIX; ++token) {
        if (const auto text = statement_keyword(static_cast<std::uint8_t>(token))) {
            listing += std::to_string(number) + " " + std::string(*text) + "\n";
            number += 10;
        }
    }
    for (int token = FIRST_TOKEN; token < 0x100; ++token) {
        if (const auto text = function_keyword(static_cast<std::uint8_t>(token))) {
            listing += std::to_string(number) + " " + std::string(*text) + "\n";
            number += 10;
        }
    }
    return listing;
}

TEST(TokenTableImgtool, EveryTokenListsAsImgtoolListsIt) {
    REQUIRE_IMGTOOL();
    const TempDir dir;
    const std::string listing = every_token_listing();
    const auto program = tokenise_basic_program(listing);
    ASSERT_TRUE(program);
    ASSERT_EQ(list_basic_program(*program), listing);
    const auto image = dir.path() / "tokens.dsk";
    const auto file = dir.path() / "tokens.bin";
    write_file(file, *program);
    ASSERT_EQ(run_imgtool({"create", "coco_jvc_rsdos", image.string()}).status, 0);
    ASSERT_EQ(run_imgtool({"put", "coco_jvc_rsdos", image.string(), file.string(), "TOKENS.BAS", "--ftype=basic",
                           "--ascii=binary"})
                  .status,
              0);
    const std::string theirs = imgtool_basic_listing(image, "TOKENS.BAS");
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(lines_of(as_list_shows(theirs)), lines_of(listing));
    // Only ' and ELSE differ, by the colon stored before them.
    EXPECT_NE(theirs.find("40 :'"), std::string::npos);
    EXPECT_NE(theirs.find("50 :ELSE"), std::string::npos);
}

}  // namespace
}  // namespace vk::test
