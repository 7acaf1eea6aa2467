#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/scan_codes.h"

using namespace std::string_view_literals;

namespace vk::host {
namespace {

// Feeds bytes at time 0 and collects every key, settling what is still
// unfinished once its time has run out.
std::vector<int> decode(std::string_view bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes, 0);
    decoder.tick(1000);
    std::vector<int> keys;
    while (decoder.has_key()) keys.push_back(decoder.take_key());
    return keys;
}

struct Row {
    const char* what;
    std::string_view bytes;
    std::vector<int> keys;
};

const std::vector<Row> ROWS = {
    // ordinary keys and control keys
    {"letter", "a", {'a'}},
    {"digits and blank", "1 2", {'1', ' ', '2'}},
    {"Enter (CR)", "\r", {13}},
    {"Enter (LF)", "\n", {13}},
    {"Backspace (BS)", "\x08", {8}},
    {"Backspace (DEL)", "\x7f", {8}},
    {"Tab", "\t", {9}},
    {"Ctrl-C is a key", "\x03", {3}},
    {"Ctrl-Z is a key", "\x1a", {26}},
    {"Ctrl-backslash is a key", "\x1c", {28}},
    {"Ctrl-@ is extended 03h", "\0"sv, {0, 0x03}},
    {"lone ESC", "\x1b", {27}},
    // cursor keys, both modes
    {"Up", "\x1b[A", {0, 0x48}},
    {"Down", "\x1b[B", {0, 0x50}},
    {"Right", "\x1b[C", {0, 0x4D}},
    {"Left", "\x1b[D", {0, 0x4B}},
    {"Up (application)", "\x1bOA", {0, 0x48}},
    {"Down (application)", "\x1bOB", {0, 0x50}},
    {"Right (application)", "\x1bOC", {0, 0x4D}},
    {"Left (application)", "\x1bOD", {0, 0x4B}},
    // editing keys, in every form terminals send them
    {"Home (xterm)", "\x1b[H", {0, 0x47}},
    {"Home (SS3)", "\x1bOH", {0, 0x47}},
    {"Home (VT220)", "\x1b[1~", {0, 0x47}},
    {"Home (rxvt)", "\x1b[7~", {0, 0x47}},
    {"End (xterm)", "\x1b[F", {0, 0x4F}},
    {"End (SS3)", "\x1bOF", {0, 0x4F}},
    {"End (VT220)", "\x1b[4~", {0, 0x4F}},
    {"End (rxvt)", "\x1b[8~", {0, 0x4F}},
    {"PgUp", "\x1b[5~", {0, 0x49}},
    {"PgDn", "\x1b[6~", {0, 0x51}},
    {"Insert", "\x1b[2~", {0, 0x52}},
    {"Delete", "\x1b[3~", {0, 0x53}},
    {"Shift-Tab", "\x1b[Z", {0, 0x0F}},
    // function keys
    {"F1 (SS3)", "\x1bOP", {0, 0x3B}},
    {"F2 (SS3)", "\x1bOQ", {0, 0x3C}},
    {"F3 (SS3)", "\x1bOR", {0, 0x3D}},
    {"F4 (SS3)", "\x1bOS", {0, 0x3E}},
    {"F1 (VT220)", "\x1b[11~", {0, 0x3B}},
    {"F4 (VT220)", "\x1b[14~", {0, 0x3E}},
    {"F5", "\x1b[15~", {0, 0x3F}},
    {"F6", "\x1b[17~", {0, 0x40}},
    {"F7", "\x1b[18~", {0, 0x41}},
    {"F8", "\x1b[19~", {0, 0x42}},
    {"F9", "\x1b[20~", {0, 0x43}},
    {"F10", "\x1b[21~", {0, 0x44}},
    {"F1 (Linux console)", "\x1b[[A", {0, 0x3B}},
    {"F5 (Linux console)", "\x1b[[E", {0, 0x3F}},
    // characters above 127 arrive as UTF-8 and become code page 437
    {"e acute", "\xc3\xa9", {0x82}},
    {"u umlaut", "\xc3\xbc", {0x81}},
    {"light shade", "\xe2\x96\x91", {0xB0}},
    {"pound sign", "\xc2\xa3", {0x9C}},
    {"no CP437 character (euro)", "\xe2\x82\xac", {}},
    {"no CP437 character (emoji)", "\xf0\x9f\x98\x80", {}},
    {"stray continuation byte", "\x80", {}},
    {"byte that never starts UTF-8", "\xff", {}},
    {"UTF-8 cut short by a letter",
     "\xc3"
     "a",
     {'a'}},
    {"UTF-8 left unfinished", "\xe2\x96", {}},
    // unknown or unsupported sequences are dropped whole
    {"Ctrl-Up", "\x1b[1;5A", {}},
    {"Shift-F5", "\x1b[15;2~", {}},
    {"unknown tilde key", "\x1b[99~", {}},
    {"paste start", "\x1b[200~", {}},
    {"SGR mouse report", "\x1b[<0;10;20M", {}},
    {"focus in", "\x1b[I", {}},
    {"unknown SS3 key", "\x1bOx", {}},
    {"Linux console beyond F5", "\x1b[[Z", {}},
    {"unfinished CSI", "\x1b[", {}},
    {"unfinished CSI with parameters", "\x1b[15", {}},
    {"unfinished SS3", "\x1bO", {}},
    {"overlong sequence", "\x1b[1111111111111111111111111111111111111111A", {}},
    {"overlong sequence then key", "\x1b[1111111111111111111111111111111111111111Ab", {'b'}},
    {"dropped sequence then key", "\x1b[1;5Ax", {'x'}},
    // mixtures
    {"ESC then Enter in one read", "\x1b\r", {27, 13}},
    {"Alt and a letter", "\x1bq", {}},
    {"Alt and a digit",
     "\x1b"
     "1",
     {}},
    {"Alt and a letter, then a letter", "\x1bxy", {'y'}},
    {"ESC then Tab", "\x1b\t", {27, 9}},
    {"ESC then a character above 127", "\x1b\xc3\xa9", {27, 0x82}},
    {"two ESCs", "\x1b\x1b", {27, 27}},
    {"ESC then an arrow", "\x1b\x1b[A", {27, 0, 0x48}},
    {"control byte cuts a CSI short", "\x1b[\r", {13}},
    {"control byte cuts an SS3 short", "\x1bO\t", {9}},
    {"keys around an arrow", "ab\x1b[Bc", {'a', 'b', 0, 0x50, 'c'}},
    {"arrows in a row", "\x1b[A\x1b[A\x1b[D", {0, 0x48, 0, 0x48, 0, 0x4B}},
    {"character after a function key", "\x1bOP\xc3\xa9", {0, 0x3B, 0x82}},
};

TEST(KeyDecoder, DecodesEveryRowOfTheTable) {
    for (const Row& row : ROWS) EXPECT_EQ(decode(row.bytes), row.keys) << row.what;
}

TEST(KeyDecoder, SequenceSplitAcrossReadsByteByByte) {
    for (const Row& row : ROWS) {
        KeyDecoder decoder;
        for (char byte : row.bytes) decoder.feed(std::string_view(&byte, 1), 10);
        decoder.tick(1000);
        std::vector<int> keys;
        while (decoder.has_key()) keys.push_back(decoder.take_key());
        EXPECT_EQ(keys, row.keys) << row.what;
    }
}

TEST(KeyDecoder, LoneEscWaitsFiftyMilliseconds) {
    KeyDecoder decoder;
    decoder.feed("\x1b", 1000);
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_EQ(*decoder.deadline(), 1050);
    decoder.tick(1049);
    EXPECT_FALSE(decoder.has_key());
    decoder.tick(1050);
    ASSERT_TRUE(decoder.has_key());
    EXPECT_EQ(decoder.take_key(), 27);
    EXPECT_FALSE(decoder.has_key());
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, SequenceCompletedWithinTheTimeIsOneKey) {
    KeyDecoder decoder;
    decoder.feed("\x1b", 0);
    decoder.feed("[", 20);
    decoder.feed("A", 49);
    decoder.tick(200);
    ASSERT_TRUE(decoder.has_key());
    EXPECT_EQ(decoder.take_key(), 0);
    EXPECT_EQ(decoder.take_key(), 0x48);
    EXPECT_FALSE(decoder.has_key());
}

TEST(KeyDecoder, BytesAfterTheTimeFollowALoneEsc) {
    KeyDecoder decoder;
    decoder.feed("\x1b", 0);
    decoder.feed("[A", 60);
    std::vector<int> keys;
    while (decoder.has_key()) keys.push_back(decoder.take_key());
    EXPECT_EQ(keys, (std::vector<int>{27, '[', 'A'}));
}

TEST(KeyDecoder, NothingPendingHasNoDeadline) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("x", 5);
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("\x1b[", 5);
    EXPECT_EQ(decoder.deadline(), std::optional<std::int64_t>(55));
}

// Random input never yields anything but what a PC keyboard delivers: a 0 is
// always followed by a scan code of a key the program knows.
TEST(KeyDecoder, RandomInputGivesOnlyWellFormedKeys) {
    const std::set<int> scans = {SCAN_CTRL_AT, SCAN_SHIFT_TAB, SCAN_F1,     SCAN_F2,    SCAN_F3,    SCAN_F4,
                                 SCAN_F5,      SCAN_F6,        SCAN_F7,     SCAN_F8,    SCAN_F9,    SCAN_F10,
                                 SCAN_HOME,    SCAN_UP,        SCAN_PGUP,   SCAN_LEFT,  SCAN_RIGHT, SCAN_END,
                                 SCAN_DOWN,    SCAN_PGDN,      SCAN_INSERT, SCAN_DELETE};
    const std::string alphabet = "\x1b[O~;0123456789ABCDHFPQRSZ\r\x7f\xc3\xa9\xe2\x96\x91\x80 az";
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        KeyDecoder decoder;
        std::int64_t now = 0;
        for (int chunk = 0; chunk < 8; ++chunk) {
            std::string bytes;
            int length = static_cast<int>(random() % 6);
            for (int i = 0; i < length; ++i)
                bytes += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
            now += static_cast<std::int64_t>(random() % 80);
            decoder.feed(bytes, now);
        }
        decoder.tick(now + 1000);
        EXPECT_FALSE(decoder.deadline().has_value());
        while (decoder.has_key()) {
            int key = decoder.take_key();
            ASSERT_GE(key, 0);
            ASSERT_LE(key, 255);
            if (key == 0) {
                ASSERT_TRUE(decoder.has_key()) << "0 without a scan code";
                EXPECT_TRUE(scans.count(decoder.take_key()));
            }
        }
    }
}

}  // namespace
}  // namespace vk::host
