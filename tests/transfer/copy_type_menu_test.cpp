// The COCO file type of a copy to the COCO diskette, chosen in the
// "[ Select COCO Filetype ]" menu.
#include <gtest/gtest.h>

#include <string>

#include "support/coco_disk.h"
#include "support/transfer_scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

TEST(CopyTypeMenu, OffersTheFourTypesOnThePickedFile) {
    Scenario s;
    mount_coco(s, CocoImage());
    s.write_msdos_file("HELLO.BAS", "10 PRINT");
    pick(copy_from(s, 'm'));
    s.run_until_idle();
    EXPECT_EQ(menu_title(s), "[ Select COCO Filetype ]");
    EXPECT_EQ(s.text(2, 19, 9), "Basic Pgm");
    EXPECT_EQ(s.text(2, 31, 12), "Data (Basic)");
    EXPECT_EQ(s.text(2, 46, 7), "M/L Pgm");
    EXPECT_EQ(s.text(2, 56, 5), "Ascii");
    EXPECT_EQ(s.attr(2, 19), menu_selected());
}

TEST(CopyTypeMenu, TheChosenTypeAndItsAsciiFlagGoInTheEntry) {
    // Types 0 and 1 are flagged by content: an ASCII-saved program or a
    // sequential file is text, a tokenised program starts with 0xFF and
    // its length. Type 2 is always binary, type 3 always ASCII.
    const std::string text = "10 PRINT";
    const std::string tokenised("\xFF\x00\x05\x26\x07\x00\x0A\x87", 8);
    struct Case {
        char key;
        const std::string* content;
        int type;
        int ascii_flag;
    };
    const Case cases[] = {{'b', &text, 0, 0xFF},      {'b', &tokenised, 0, 0x00}, {'d', &text, 1, 0xFF},
                          {'d', &tokenised, 1, 0x00}, {'m', &text, 2, 0x00},      {'a', &tokenised, 3, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + (c.content == &text ? " text" : " tokenised"));
        Scenario s;
        const auto image = mount_coco(s, CocoImage());
        s.write_msdos_file("HELLO.BAS", *c.content);
        pick(copy_from(s, 'm')).press(c.key);
        s.run_until_idle();
        EXPECT_EQ(s.message(), " MSDOS file HELLO.BAS copied, 8 bytes");
        EXPECT_EQ(menu_title(s), "[ Copy File Menu ]");
        const Bytes bytes = read_file(image);
        const std::uint8_t* entry = dir_entry_of(bytes, 3, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry), 11), "HELLO   BAS");
        EXPECT_EQ(entry[11], c.type);
        EXPECT_EQ(entry[12], c.ascii_flag);
    }
}

}  // namespace
}  // namespace vk::test
