// Listing and tokenising by the rules of Color BASIC's LIST and its
// tokeniser, on small programs that show each rule.
#include "basic/basic_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/basic_tokens.h"

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A saved program of the given lines (number, stored text), linked for a
// program at address start.
Bytes saved_program(const std::vector<std::pair<unsigned, std::string>>& lines,
                    unsigned start = DISK_BASIC_PROGRAM_START) {
    Bytes program;
    unsigned address = start;
    for (const auto& [number, text] : lines) {
        address += static_cast<unsigned>(4 + text.size() + 1);
        program.insert(program.end(), {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
                                       static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)});
        program.insert(program.end(), text.begin(), text.end());
        program.push_back(0);
    }
    program.insert(program.end(), {0, 0});
    Bytes file = {0xFF, static_cast<std::uint8_t>(program.size() >> 8), static_cast<std::uint8_t>(program.size())};
    file.insert(file.end(), program.begin(), program.end());
    return file;
}

std::string tokens(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) text += static_cast<char>(b);
    return text;
}

struct StoredCase {
    const char* what;
    std::string listed;  // one line as LIST shows it, after "10 "
    std::string stored;  // its text as the program stores it
};

// Each case lists from its stored form and tokenises back to it.
TEST(BasicProgram, LinesListAndTokeniseByTheRulesOfBasic) {
    const StoredCase cases[] = {
        {"statements and operators", "A=B+1:PRINT A",
         "A" + tokens({0xB3}) + "B" + tokens({0xAB}) + "1:" + tokens({0x87}) + " A"},
        {"functions after 0xFF", "X=RND(6)+LEN(A$)",
         "X" + tokens({0xB3, 0xFF, 0x84}) + "(6)" + tokens({0xAB, 0xFF, 0x87}) + "(A$)"},
        {"GOTO is GO and TO", "GOTO 10:GOSUB 20", tokens({0x81, 0xA5}) + " 10:" + tokens({0x81, 0xA6}) + " 20"},
        {"a string is kept", "PRINT \"IF THEN PRINT\"", tokens({0x87}) + " \"IF THEN PRINT\""},
        {"a remark is kept", "REM PRINT \"", tokens({0x82}) + " PRINT \""},
        {"' is stored after a colon, its remark kept", "' GOTO", tokens({':', 0x83}) + " GOTO"},
        {"ELSE is stored after a colon", "IF A THEN 10 ELSE 20",
         tokens({0x85}) + " A " + tokens({0xA7}) + " 10 " + tokens({':', 0x84}) + " 20"},
        {"a colon shown before ELSE is a second colon", "A=1:ELSE", "A" + tokens({0xB3}) + "1:" + tokens({':', 0x84})},
        {"DATA items run to the colon", "DATA TO,\"A:B\",ON:PRINT",
         tokens({0x86}) + " TO,\"A:B\",ON:" + tokens({0x87})},
        {"the longest keyword wins", "LOCATE 0,1:P=LOC(1)",
         tokens({0xF1}) + " 0,1:P" + tokens({0xB3, 0xFF, 0xA4}) + "(1)"},
        {"keywords inside names, as BASIC finds them", "TOTAL=1", tokens({0xA5}) + "TAL" + tokens({0xB3}) + "1"},
        {"lower case is not a keyword", "print", "print"},
    };
    for (const StoredCase& c : cases) {
        const Bytes file = saved_program({{10, c.stored}});
        EXPECT_EQ(list_basic_program(file), "10 " + c.listed + "\n") << c.what;
        EXPECT_EQ(tokenise_basic_program("10 " + c.listed + "\n"), file) << c.what;
    }
}

TEST(BasicProgram, QuestionMarkIsStoredAsPrint) {
    EXPECT_EQ(tokenise_basic_program("10 ?A"), saved_program({{10, tokens({0x87}) + "A"}}));
}

TEST(BasicProgram, TokenisingOrdersReplacesAndErasesLinesAsTyping) {
    const auto file = tokenise_basic_program("30 C\r\n  10   A\r20 X\n20 B\r\n40 D\n\n40\n");
    EXPECT_EQ(file, saved_program({{10, "A"}, {20, "B"}, {30, "C"}}));
}

TEST(BasicProgram, LinksAreForAProgramAtTheDiskBasicStart) {
    const auto file = tokenise_basic_program("10 A\n20 BC\n");
    ASSERT_TRUE(file);
    // 0x2601 + 6 for line 10, + 7 for line 20, then the closing 0.
    EXPECT_EQ(*file,
              (Bytes{0xFF, 0x00, 0x0F, 0x26, 0x07, 0x00, 0x0A, 'A', 0, 0x26, 0x0E, 0x00, 0x14, 'B', 'C', 0, 0, 0}));
}

TEST(BasicProgram, TextThatIsNoProgramIsRefused) {
    const char* const refused[] = {"PRINT 1\n", "10 A\nX\n", "64000 A\n", "99999999999 A\n"};
    for (const char* text : refused) EXPECT_EQ(tokenise_basic_program(text), std::nullopt) << text;
    EXPECT_EQ(tokenise_basic_program(""), saved_program({}));
}

TEST(BasicProgram, ContentThatIsNoWholeProgramDoesNotList) {
    const Bytes whole = saved_program({{10, "A"}, {20, "B"}});
    EXPECT_EQ(list_basic_program(whole), "10 A\n20 B\n");
    Bytes cut = whole;
    cut.resize(whole.size() - 4);  // line 20 without its closing 0
    cut[2] = static_cast<std::uint8_t>(cut.size() - 3);
    EXPECT_EQ(list_basic_program(cut), std::nullopt);
    Bytes long_length = whole;
    long_length[2] = static_cast<std::uint8_t>(whole[2] + 1);
    EXPECT_EQ(list_basic_program(long_length), std::nullopt);
    EXPECT_EQ(list_basic_program(Bytes{'1', '0', ' '}), std::nullopt);
    // Without the closing next-line address the program ends with its data.
    Bytes unclosed = whole;
    unclosed.resize(whole.size() - 2);
    unclosed[2] = static_cast<std::uint8_t>(unclosed.size() - 3);
    EXPECT_EQ(list_basic_program(unclosed), "10 A\n20 B\n");
}

TEST(BasicProgram, AByteNoBasicAssignsListsAsAMark) {
    EXPECT_EQ(list_basic_program(saved_program({{10, tokens({0xF9, 0xFF, 0xAD})}})), "10 !!\n");
}

TEST(BasicTokens, EveryKeywordIsFoundAgainFromItsText) {
    for (int token = FIRST_TOKEN; token < 0x100; ++token) {
        for (const bool function : {false, true}) {
            const auto text = function ? function_keyword(static_cast<std::uint8_t>(token))
                                       : statement_keyword(static_cast<std::uint8_t>(token));
            if (!text) continue;
            const auto found = keyword_at(*text);
            ASSERT_TRUE(found) << *text;
            EXPECT_EQ(found->token, token) << *text;
            EXPECT_EQ(found->function, function) << *text;
        }
    }
    EXPECT_EQ(statement_keyword(0xF8), "ATTR");
    EXPECT_EQ(statement_keyword(0xF9), std::nullopt);
    EXPECT_EQ(function_keyword(0xAC), "ERLIN");
    EXPECT_EQ(function_keyword(0xAD), std::nullopt);
}

}  // namespace
}  // namespace vk
