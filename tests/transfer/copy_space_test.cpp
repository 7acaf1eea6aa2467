// The free-space tests of a copy to the COCO diskette at their edge, through
// the Copy menu.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "support/state_probes.h"
#include "support/transfer_scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

constexpr long GRANULE = 2304;

struct SpaceCase {
    const char* what;
    bool old_file;      // BIG.DAT of 3 granules is on the diskette already
    int free_granules;  // besides those of BIG.DAT
    long size;          // of the MS-DOS file BIG.DAT
    const char* message;
    const char* menu;  // the menu open afterwards
};

// Copies the MS-DOS file BIG.DAT as a BASIC program onto a diskette whose
// other granules a filler file holds.
TEST(CopySpace, TheCheckAtItsEdge) {
    const SpaceCase cases[] = {
        {"exact fit", false, 2, 2 * GRANULE, "MSDOS file BIG.DAT copied, 4608 bytes", "[ Copy File Menu ]"},
        {"one byte more", false, 2, 2 * GRANULE + 1, "Insufficient COCO free space for file BIG.DAT",
         "[ Copy File Menu ]"},
        {"replaced file counted free", true, 2, 5 * GRANULE, "MSDOS file BIG.DAT copied, 11520 bytes",
         "[ Copy File Menu ]"},
        {"too large even so: the old file stays", true, 2, 5 * GRANULE + 1,
         "Insufficient COCO free space for file BIG.DAT", "[ Copy File Menu ]"},
        {"empty file on a full diskette", false, 0, 0, "Copy File - Output disk is full while writing file",
         "[ Primary Menu ]"},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        CocoImage disk;
        if (c.old_file) disk.file("BIG     DAT", 3 * GRANULE - 100);
        const int filler = 68 - c.free_granules - (c.old_file ? 3 : 0);
        disk.file("FILLER  BIN", filler * GRANULE);
        const auto image = mount_coco(s, disk);
        const std::string data(static_cast<std::size_t>(c.size), 'D');
        s.write_msdos_file("BIG.DAT", data);
        pick(copy_from(s, 'm')).enter();
        s.run_until_idle();

        EXPECT_EQ(s.message(), std::string(" ") + c.message);  // from column 1
        const bool copied = s.message().find("copied") != std::string::npos;
        EXPECT_EQ(s.attr(24, 1), copied ? normal_text() : hi_text());
        EXPECT_EQ(menu_title(s), c.menu);
        EXPECT_EQ(host::open_handle_count(), 0);
        if (copied) {
            EXPECT_EQ(read_coco_file("BIG.DAT"), Bytes(data.begin(), data.end()));
            EXPECT_EQ(read_coco_file("FILLER.BIN").size(), static_cast<std::size_t>(filler * GRANULE));
        } else {
            EXPECT_EQ(read_file(image), disk.bytes);
        }
    }
}

}  // namespace
}  // namespace vk::test
