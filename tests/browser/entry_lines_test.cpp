#include <gtest/gtest.h>

#include "browser/browser.h"
#include "support/dir_fixtures.h"

namespace vk::test {
namespace {

struct CocoLineCase {
    const char* name_ext;
    long size;
    int type;
    int ascii_flag;
    const char* short_text;
    const char* detail;
};

TEST(EntryLines, CocoShortAndDetailLines) {
    const CocoLineCase cases[] = {
        {"MYPROG  BAS", 5476, 2, 0, "MYPROG   BAS   5476", "MYPROG.BAS  5476 (3)  M/L Pgm  Binary"},
        {"FIFTEEN DAT", 34560, 1, 0, "FIFTEEN  DAT  34560", "FIFTEEN.DAT  34560 (15)  Basic Data  Binary"},
        {"SIXTEEN DAT", 34561, 1, 0, "SIXTEEN  DAT  34561", "SIXTEEN.DAT  34561 (16)  Basic Data  Binary"},
        {"A       BAS", 12, 0, 0, "A        BAS     12", "A.BAS  12 (1)  Basic Pgm  Binary"},
        {"README     ", 300, 3, 0xFF, "README          300", "README  300 (1)  Text  ASCII"},
        {"EMPTY   TXT", 0, 3, 0xFF, "EMPTY    TXT      0", "EMPTY.TXT  0 (0)  Text  ASCII"},
        {"MY FILE BAS", 2304, 0, 0, "MY FILE  BAS   2304", "MY FILE.BAS  2304 (1)  Basic Pgm  Binary"},
        // A type Disk BASIC has no name for shows its number.
        {"ODD     BIN", 256, 7, 0, "ODD      BIN    256", "ODD.BIN  256 (1)  Type 7  Binary"},
    };
    for (const CocoLineCase& c : cases) {
        dir_store.work_record.coco = coco_record(c.name_ext, c.size, c.type, c.ascii_flag);
        format_coco_lines(true);
        EXPECT_EQ(browser_state.short_line, c.short_text) << c.name_ext;
        EXPECT_EQ(browser_state.detail_line, c.detail) << c.name_ext;
    }
}

TEST(EntryLines, ShortLineWithoutDetailLeavesTheDetailLine) {
    browser_state.detail_line = "kept";
    dir_store.work_record.coco = coco_record("HELLO   BAS", 5);
    format_coco_lines(false);
    EXPECT_EQ(browser_state.short_line, "HELLO    BAS      5");
    EXPECT_EQ(browser_state.detail_line, "kept");
}

struct MsdosLineCase {
    const char* dos_name;
    long size;
    std::uint16_t date, time;
    std::uint8_t attributes;
    const char* short_text;
    const char* detail;
};

TEST(EntryLines, MsdosShortAndDetailLines) {
    const MsdosLineCase cases[] = {
        {"HELLO.BAS", 5476, dos_date(1986, 3, 7), dos_time(10, 5, 8), 0x21, "HELLO    BAS   5476",
         "HELLO.BAS  5476  03/07/86  10:05:08  A-R-"},
        {"README", 9, dos_date(1980, 1, 1), dos_time(0, 0, 0), 0x00, "README            9",
         "README  9  01/01/80  00:00:00  ----"},
        {"NEW.TXT", 1234567, dos_date(2000, 12, 31), dos_time(23, 59, 58), 0x27, "NEW      TXT1234567",
         "NEW.TXT  1234567  12/31/100  23:59:58  AHRS"},
        {"MYNOTE~1.TXT", 0, dos_date(1999, 6, 15), dos_time(12, 30, 0), 0x22, "MYNOTE~1 TXT      0",
         "MYNOTE~1.TXT  0  06/15/99  12:30:00  AH--"},
    };
    for (const MsdosLineCase& c : cases) {
        dir_store.work_record.msdos = msdos_record(c.dos_name, c.size, c.date, c.time, c.attributes);
        format_msdos_lines(true);
        EXPECT_EQ(browser_state.short_line, c.short_text) << c.dos_name;
        EXPECT_EQ(browser_state.detail_line, c.detail) << c.dos_name;
    }
}

}  // namespace
}  // namespace vk::test
