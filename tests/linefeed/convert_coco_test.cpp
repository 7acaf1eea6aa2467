#include <gtest/gtest.h>

#include <string>

#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "linefeed/linefeed.h"
#include "support/coco_disk.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

// Drive B: holds a blank COCO diskette with the files put on it through
// the COCO file system.
class CocoLinefeeds {
public:
    explicit CocoLinefeeds(Scenario& s) : s_(s) {
        s.mount('B', s.path("coco.dsk"));
        write_file(s.path("coco.dsk"), blank_coco_image());
        prepare_coco_parameters();
    }
    void put(const std::string& name, const std::string& text, int type) {
        write_coco_file(name, Bytes(text.begin(), text.end()), type);
    }
    std::string get(const std::string& name) {
        const Bytes bytes = read_coco_file(name);
        return std::string(bytes.begin(), bytes.end());
    }
    Bytes image() const { return read_file(s_.path("coco.dsk")); }
    // Rewrites the ASCII flag of the directory entry index of sector.
    void set_ascii_flag(int sector, int index, std::uint8_t flag) {
        Bytes bytes = image();
        bytes[static_cast<std::size_t>(coco_offset(17, sector) + 32 * index + 12)] = flag;
        write_file(s_.path("coco.dsk"), bytes);
    }

private:
    Scenario& s_;
};

// Whether the COCO diskette has the file; coco_disk().dir.entry_scratch then holds its entry.
bool coco_entry(const std::string& file_name) {
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(file_name, name);
    normalize_coco_extension(file_name, ext);
    return find_coco_entry(name, ext);
}

// Insert or Remove, COCO, and Enter on the first file of the listing.
void convert_first_file(Scenario& s, int mode) { s.press(mode == LF_INSERT ? 'i' : 'r').press('c').enter(); }

struct CocoCase {
    int mode;
    std::string before;
    std::string after;
    const char* message;
};

TEST(ConvertCoco, EachByteIsJudgedAloneAndTheCountReported) {
    const CocoCase cases[] = {
        {LF_INSERT, "A\rB\r", "A\r\nB\r\n", " 2 linefeeds inserted into COCO file LETTER.TXT"},
        {LF_REMOVE, "A\r\nB\r\n", "A\rB\r", " 2 linefeeds removed from COCO file LETTER.TXT"},
        {LF_INSERT, "A\r\nB", "A\r\n\nB", " 1 linefeeds inserted into COCO file LETTER.TXT"},
        {LF_REMOVE, "\nA\r", "A\r", " 1 linefeeds removed from COCO file LETTER.TXT"},
        {LF_REMOVE, "no line feed\r", "no line feed\r", " 0 linefeeds removed from COCO file LETTER.TXT"},
        {LF_INSERT, "", "", " 0 linefeeds inserted into COCO file LETTER.TXT"},
    };
    for (const CocoCase& c : cases) {
        Scenario s;
        CocoLinefeeds disk(s);
        disk.put("LETTER.TXT", c.before, COCO_ASCII_TEXT);
        convert_first_file(s, c.mode);
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.message);
        EXPECT_EQ(s.attr(24, 1), normal_text());
        EXPECT_EQ(disk.get("LETTER.TXT"), c.after) << c.message;
        EXPECT_FALSE(coco_entry("IRLF1.$$$")) << c.message;
        EXPECT_EQ(coco_open_slot_count(), 0);
    }
}

TEST(ConvertCoco, AMultiGranuleFileRoundTripsAndFreesItsOldGranules) {
    Scenario s;
    CocoLinefeeds disk(s);
    std::string text;
    for (int i = 0; i < 800; ++i) text += "LINE " + std::to_string(i) + "\r";
    disk.put("BIG.TXT", text, COCO_ASCII_TEXT);
    const int free_before = count_free_granules();
    convert_first_file(s, LF_INSERT);
    s.esc();  // back to the primary menu
    convert_first_file(s, LF_REMOVE);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " 800 linefeeds removed from COCO file BIG.TXT");
    EXPECT_EQ(disk.get("BIG.TXT"), text);
    EXPECT_EQ(count_free_granules(), free_before);
}

struct FlagCase {
    int type;
    std::uint8_t flag_before;
    std::uint8_t flag_after;
};

TEST(ConvertCoco, TheFileKeepsNameAndTypeAndGetsTheFlagOfItsType) {
    const FlagCase cases[] = {
        {COCO_BASIC_PROGRAM, ASCII_FLAG_TEXT, ASCII_FLAG_BINARY},  // a program saved as text
        {COCO_ASCII_TEXT, ASCII_FLAG_BINARY, ASCII_FLAG_TEXT},
        {COCO_BASIC_DATA, ASCII_FLAG_TEXT, ASCII_FLAG_BINARY},
        {COCO_MACHINE_LANGUAGE, ASCII_FLAG_BINARY, ASCII_FLAG_BINARY},
    };
    for (const FlagCase& c : cases) {
        Scenario s;
        CocoLinefeeds disk(s);
        disk.put("PROG.BAS", "10 PRINT\r", c.type);
        disk.set_ascii_flag(3, 0, c.flag_before);
        convert_first_file(s, LF_INSERT);
        s.run_until_idle();
        EXPECT_EQ(s.message(), " 1 linefeeds inserted into COCO file PROG.BAS");
        ASSERT_TRUE(coco_entry("PROG.BAS")) << c.type;
        EXPECT_EQ(coco_disk().dir.entry_scratch.file_type, c.type);
        EXPECT_EQ(coco_disk().dir.entry_scratch.ascii_flag, c.flag_after) << c.type;
        EXPECT_EQ(disk.get("PROG.BAS"), "10 PRINT\r\n");
    }
}

TEST(ConvertCoco, ADiskTooFullForTheCopyKeepsTheSource) {
    Scenario s;
    CocoLinefeeds disk(s);
    const std::string text(35 * 2304, 'x');  // 35 of the 68 granules
    disk.put("FULL.TXT", text, COCO_ASCII_TEXT);
    convert_first_file(s, LF_INSERT);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Insert Line Feeds - Output disk is full while writing file");
    EXPECT_EQ(s.attr(24, 1), hi_text());
    EXPECT_EQ(disk.get("FULL.TXT"), text);
    EXPECT_EQ(coco_open_slot_count(), 0);
}

TEST(ConvertCoco, TheTemporaryFileItselfIsNotConverted) {
    Scenario s;
    CocoLinefeeds disk(s);
    disk.put("IRLF1.$$$", "the only copy\r", COCO_ASCII_TEXT);
    convert_first_file(s, LF_INSERT);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " Insert Line Feeds - Unable to open output file while opening file");
    EXPECT_EQ(disk.get("IRLF1.$$$"), "the only copy\r");
}

}  // namespace
}  // namespace vk::test
