#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vk::host {
namespace {

struct NameCase {
    const char* host;
    const char* dos;
};

// One host name alone in its directory.
TEST(DosNames, NameOfEachHostNameAlone) {
    const NameCase cases[] = {
        {"hello.bas", "HELLO.BAS"},
        {"HELLO.BAS", "HELLO.BAS"},
        {"Readme", "README"},
        {"a.b", "A.B"},
        {"x~1.$$$", "X~1.$$$"},
        {"IRLF1.$$$", "IRLF1.$$$"},
        {"café.txt", "CAFE.TXT"},    // DOS upper-cases e acute to E
        {"naïve.txt", "NAIVE.TXT"},  // and i diaeresis to I
        {"über.txt",
         "\x9A"
         "BER.TXT"},  // u diaeresis has its capital
        {"my notes.txt", "MYNOTE~1.TXT"},
        {"verylongname.txt", "VERYLO~1.TXT"},
        {"file.text", "FILE~1.TEX"},
        {"test long name.txt.text", "TESTLO~1.TEX"},
        {"x.tar.gz", "XTAR~1.GZ"},
        {".bashrc", "BASHRC~1"},
        {"..hidden.txt", "HIDDEN~1.TXT"},
        {"abc.", "ABC~1"},
        {"a+b=c.txt", "A_B_C~1.TXT"},
        {"[x];y,z.txt", "_X__Y_~1.TXT"},
        {"ABCDEFGHI", "ABCDEF~1"},
        {"a b", "AB~1"},
        {"日本.txt", "__~1.TXT"},      // no CP437 characters
        {"\xff\xfe.txt", "__~1.TXT"},  // not UTF-8
        {"☺.txt", "_~1.TXT"},          // CP437 has it, but only as a control byte
        {"tab\there", "TAB_HE~1"},
        {"...", "_~1"},
        {"report.~tmp", "REPORT~1.~TM"},  // a tilde in the extension too
        {"a b.~x", "AB~1.~X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assign_dos_names({c.host}).front(), c.dos) << c.host;
    }
}

TEST(DosNames, PlainNameOnlyForNamesThatFit83) {
    EXPECT_EQ(plain_dos_name("hello.bas"), "HELLO.BAS");
    EXPECT_EQ(plain_dos_name("12345678.123"), "12345678.123");
    for (const char* host : {"123456789", "a.bcde", "a.b.c", ".profile", "x.", "a b", "a+b", "", "日本"}) {
        EXPECT_FALSE(plain_dos_name(host)) << host;
    }
}

// DOS's country case map for code page 437, byte by byte: every byte from
// 80h up that changes, and what it becomes; all the others stay.
TEST(DosNames, UpperCaseByTheCodePage437CaseMap) {
    const std::pair<unsigned char, unsigned char> changed[] = {
        {0x81, 0x9A},  // u diaeresis -> U diaeresis
        {0x82, 'E'},   // e acute
        {0x83, 'A'},   // a circumflex
        {0x84, 0x8E},  // a diaeresis -> A diaeresis
        {0x85, 'A'},   // a grave
        {0x86, 0x8F},  // a ring -> A ring
        {0x87, 0x80},  // c cedilla -> C cedilla
        {0x88, 'E'},   // e circumflex
        {0x89, 'E'},   // e diaeresis
        {0x8A, 'E'},   // e grave
        {0x8B, 'I'},   // i diaeresis
        {0x8C, 'I'},   // i circumflex
        {0x8D, 'I'},   // i grave
        {0x91, 0x92},  // ae -> AE
        {0x93, 'O'},   // o circumflex
        {0x94, 0x99},  // o diaeresis -> O diaeresis
        {0x95, 'O'},   // o grave
        {0x96, 'U'},   // u circumflex
        {0x97, 'U'},   // u grave
        {0x98, 'Y'},   // y diaeresis
        {0xA0, 'A'},   // a acute
        {0xA1, 'I'},   // i acute
        {0xA2, 'O'},   // o acute
        {0xA3, 'U'},   // u acute
        {0xA4, 0xA5},  // n tilde -> N tilde
    };
    for (int byte = 0; byte < 256; ++byte) {
        unsigned char expected = static_cast<unsigned char>(byte);
        if (byte >= 'a' && byte <= 'z') expected = static_cast<unsigned char>(byte - 'a' + 'A');
        for (const auto& [lower, upper] : changed) {
            if (byte == lower) expected = upper;
        }
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(dos_upper(one), std::string(1, static_cast<char>(expected))) << std::hex << byte;
    }
    EXPECT_EQ(dos_upper("\x8B\x8C\x8D\xA1.txt"), "IIII.TXT");
}

// Names that collide within one directory stay apart, whatever the order
// the host lists them in.
TEST(DosNames, DirectoryNamesAreUniqueAndStable) {
    struct DirCase {
        std::vector<std::string> hosts;
        std::vector<std::string> dos;
    };
    const DirCase cases[] = {
        {{"README.TXT", "readme.txt"}, {"README.TXT", "README~1.TXT"}},
        {{"readme.txt", "README.TXT"}, {"README~1.TXT", "README.TXT"}},
        {{"my notes.txt", "MYNOTE~1.TXT"}, {"MYNOTE~2.TXT", "MYNOTE~1.TXT"}},
        {{"my notes.txt", "my notes 2.txt", "My Notes 3.txt"}, {"MYNOTE~3.TXT", "MYNOTE~2.TXT", "MYNOTE~1.TXT"}},
        {{"a b.txt", "AB~1.TXT", "ab.txt"}, {"AB~2.TXT", "AB~1.TXT", "AB.TXT"}},
        {{"Hello.Bas", "hello.bas", "HELLO.BAS"}, {"HELLO~1.BAS", "HELLO~2.BAS", "HELLO.BAS"}},
        {{"a b.~9", "a  b.~9", "ab.~9"}, {"AB~2.~9", "AB~1.~9", "AB.~9"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assign_dos_names(c.hosts), c.dos) << c.hosts.front();
        // Any order of the same names gives the same names.
        std::vector<std::size_t> order(c.hosts.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        do {
            std::vector<std::string> hosts;
            for (std::size_t i : order) hosts.push_back(c.hosts[i]);
            const auto names = assign_dos_names(hosts);
            for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(names[k], c.dos[order[k]]);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Host names that come into a directory whose names are given already: no
// name given before is given again, the rest goes as in a fresh directory.
TEST(DosNames, NewHostNamesAvoidTheNamesGivenBefore) {
    struct NewCase {
        std::vector<std::string> hosts;
        std::set<std::string> taken;
        std::vector<std::string> dos;
    };
    const NewCase cases[] = {
        {{"hello.bas"}, {}, {"HELLO.BAS"}},
        {{"hello.bas"}, {"HELLO.BAS"}, {"HELLO~1.BAS"}},
        {{"hello.bas", "Hello.Bas"}, {"HELLO.BAS", "HELLO~1.BAS"}, {"HELLO~3.BAS", "HELLO~2.BAS"}},
        {{"my nodes.txt"}, {"MYNOTE~1.TXT"}, {"MYNODE~1.TXT"}},
        {{"my notes 2.txt"}, {"MYNOTE~1.TXT"}, {"MYNOTE~2.TXT"}},
        {{"MYNOTE~1.TXT", "my notes.txt"}, {"MYNOTE~1.TXT"}, {"MYNOTE~2.TXT", "MYNOTE~3.TXT"}},
        {{"readme.txt"}, {"README~1.TXT"}, {"README.TXT"}},
    };
    for (const auto& c : cases) {
        const auto taken = [&](const std::string& name) { return c.taken.count(name) != 0; };
        EXPECT_EQ(assign_dos_names(c.hosts, taken), c.dos) << c.hosts.front();
    }
}

TEST(DosNames, AliasNumbersGrowIntoTheName) {
    std::vector<std::string> hosts;
    for (int i = 1; i <= 120; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "long name %03d.txt", i);
        hosts.push_back(name);
    }
    const auto names = assign_dos_names(hosts);
    EXPECT_EQ(names[0], "LONGNA~1.TXT");
    EXPECT_EQ(names[8], "LONGNA~9.TXT");
    EXPECT_EQ(names[9], "LONGN~10.TXT");
    EXPECT_EQ(names[98], "LONGN~99.TXT");
    EXPECT_EQ(names[99], "LONG~100.TXT");
    EXPECT_EQ(names[119], "LONG~120.TXT");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(DosNames, AliasSkipsTakenNames) {
    EXPECT_EQ(make_short_alias("my notes.txt", {}), "MYNOTE~1.TXT");
    EXPECT_EQ(make_short_alias("my notes.txt", {"MYNOTE~1.TXT", "MYNOTE~2.TXT"}), "MYNOTE~3.TXT");
    EXPECT_EQ(make_short_alias("a~b c.txt", {"A~BC~1.TXT"}), "A~BC~2.TXT");
}

TEST(DosNames, Is83Name) {
    for (const char* name : {"A", "ABCDEFGH.XYZ", "a.b", "$$$.$$$", "\x90.TXT", "X~1"}) {
        EXPECT_TRUE(is_dos_83_name(name)) << name;
    }
    for (const char* name : {"", ".", "..", "ABCDEFGHI", "A.BCDE", "A.", ".A", "A.B.C", "A B", "A*", "A?.TXT", "A:B",
                             "A\\B", "A/B", "A\x01"}) {
        EXPECT_FALSE(is_dos_83_name(name)) << name;
    }
    EXPECT_FALSE(is_dos_83_name(std::string("A\0B", 3)));
}

TEST(DosNames, PatternMatchingAsDosDoesIt) {
    struct MatchCase {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // clang-format off
    const MatchCase cases[] = {
        {"*.*", "HELLO.BAS", true},   {"*.*", "README", true},       {"*.*", ".", true},
        {"*.*", "..", true},          {"*", "README", true},         {"*", "HELLO.BAS", false},
        {"*.BAS", "HELLO.BAS", true}, {"*.bas", "HELLO.BAS", true},  {"*.BAS", "HELLO.BA", false},
        {"H*.B*", "HELLO.BAS", true}, {"?ELLO.BAS", "HELLO.BAS", true}, {"????.BAS", "HELLO.BAS", false},
        {"HELLO.?", "HELLO.B", true}, {"HELLO.?", "HELLO.BA", false}, {"HELLO.?", "HELLO", true},
        {"A*X.BAS", "ABC.BAS", true},  // DOS ignores what follows '*' in a part
        {"HELLO", "HELLO.BAS", false}, {"hello.bas", "HELLO.BAS", true}, {"????????.???", "A.B", true},
        {"ABC.*", "ABC", true},       {"ABC.*", "ABCD.X", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(dos_pattern_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST(DosNames, HostNameOfADosNameIsItsUtf8) {
    EXPECT_EQ(dos_name_to_host("CAF\x90.TXT"), "CAFÉ.TXT");
    EXPECT_EQ(host_name_to_cp437("CAFÉ.TXT"), "CAF\x90.TXT");
    EXPECT_FALSE(host_name_to_cp437("\xff"));
}

}  // namespace
}  // namespace vk::host
