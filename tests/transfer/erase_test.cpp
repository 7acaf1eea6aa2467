// Erasing on both sides: the store, the page, "Loaded" and the free space
// follow each erased file at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocofs/granule_table.h"
#include "platform/dos/dos.h"
#include "support/browser_screen.h"
#include "support/coco_disk.h"
#include "support/transfer_scenario.h"
#include "transfer/erase.h"

namespace vk::test {
namespace {

// The 11 name and extension characters of record number i of the tests.
std::string numbered(unsigned i) {
    const std::string digits = (i < 10 ? "0" : "") + std::to_string(i);
    return "F" + digits + "     DAT";
}

std::string loaded_text(const Scenario& s) { return s.text(14, 66, 12); }
std::string grans_free(const Scenario& s) { return s.text(5, 66, 13); }

TEST(Erase, StarDotStarErasesAllFiveFilesOnEitherSide) {
    for (const char side : {'c', 'm'}) {
        SCOPED_TRACE(side);
        Scenario s;
        CocoImage disk;
        const char* const names[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
        for (const char* name : names) {
            char name_ext[12];
            std::snprintf(name_ext, sizeof name_ext, "%-8sBAS", name);
            disk.file(name_ext, 3000);
            s.write_msdos_file(std::string(name) + ".BAS", "data");
        }
        mount_coco(s, disk);
        pick_pattern(erase_on(s, side), "*.*");
        s.run_until_idle();
        EXPECT_EQ(s.message(), " 5 file(s) selected by wildcard, 5 file(s) erased (????????.??\?)");
        EXPECT_EQ(menu_title(s), "[ Erase File Menu ]");
        EXPECT_EQ(dir_store.files_loaded, 0u);
        EXPECT_EQ(browser_state.current_index, 0u);
        EXPECT_EQ(loaded_text(s), "Loaded:    0");
        EXPECT_EQ(rtrim(listed(s, 0)), "");
        if (side == 'c') {
            EXPECT_EQ(grans_free(s), "68 grans free");
            EXPECT_EQ(count_free_granules(), 68);
            const Bytes image = read_file(s.path("coco.dsk"));
            for (int i = 0; i < 5; ++i) EXPECT_EQ(dir_entry_of(image, 3, i)[0], 0x00) << i;
            EXPECT_EQ(host_files(s.msdos).size(), 5u);
        } else {
            EXPECT_TRUE(host_files(s.msdos).empty());
        }
    }
}

TEST(Erase, ACocoFileOfThreeGranulesGivesThreeMoreFree) {
    Scenario s;
    CocoImage disk;
    disk.file("SMALL   BAS", 10).file("THREE   BAS", 5000).file("OTHER   BAS", 20);
    mount_coco(s, disk);
    pick(erase_on(s, 'c'), 1);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " COCO file THREE.BAS erased");
    EXPECT_EQ(grans_free(s), "66 grans free");  // 63 before
    EXPECT_EQ(loaded_text(s), "Loaded:    2");
    EXPECT_EQ(listed(s, 0).substr(0, 12), "SMALL    BAS");
    EXPECT_EQ(listed(s, 1).substr(0, 12), "OTHER    BAS");
    EXPECT_EQ(rtrim(listed(s, 2)), "");
    EXPECT_EQ(count_free_granules(), 66);
    EXPECT_EQ(read_coco_file("OTHER.BAS").size(), 20u);
}

// A wildcard erase on entries whose names hold blanks: exactly the entries
// that match are erased, never another entry that the name cut at its first
// blank would name (SP.B for SP CE.B B, the blank name for "  X").
TEST(Erase, AWildcardRunErasesExactlyTheEntriesItMatched) {
    struct Case {
        const char* pattern;
        const char* summary;
        std::vector<int> erased;  // directory slots
    };
    const char* const entries[] = {"SP      B  ", "SP CE   B B", "        BAS", "  X     BAS", "B       BAS"};
    const Case cases[] = {
        {"SP?CE.B?B", " 1 file(s) selected by wildcard, 1 file(s) erased (SP?CE.B?B)", {1}},
        {"??X*.BAS", " 1 file(s) selected by wildcard, 1 file(s) erased (??X?????.BAS)", {3}},
        {"*.BAS", " 3 file(s) selected by wildcard, 3 file(s) erased (????????.BAS)", {2, 3, 4}},
        {"SP.*", " 1 file(s) selected by wildcard, 1 file(s) erased (SP.??\?)", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Scenario s;
        CocoImage disk;
        for (const char* entry : entries) disk.file(entry, 100);
        const Bytes before = disk.bytes;
        mount_coco(s, disk);
        pick_pattern(erase_on(s, 'c'), c.pattern);
        s.run_until_idle();
        EXPECT_EQ(s.message(), c.summary);
        const Bytes image = read_file(s.path("coco.dsk"));
        for (int slot = 0; slot < 5; ++slot) {
            const bool erased = std::find(c.erased.begin(), c.erased.end(), slot) != c.erased.end();
            if (erased) {
                EXPECT_EQ(dir_entry_of(image, 3, slot)[0], 0x00) << slot;
            } else {
                EXPECT_TRUE(std::equal(dir_entry_of(image, 3, slot), dir_entry_of(image, 3, slot) + 32,
                                       dir_entry_of(before, 3, slot)))
                    << entries[slot] << " changed";
            }
        }
        EXPECT_EQ(count_free_granules(), 63 + static_cast<int>(c.erased.size()));
    }
}

// A: with LOCKED.TXT, which may not be written, and ZED.TXT.
void write_locked_files(Scenario& s) {
    s.write_msdos_file("LOCKED.TXT", "keep");
    s.write_msdos_file("ZED.TXT", "z");
    ::chmod((s.msdos / "LOCKED.TXT").c_str(), 0444);
}

TEST(Erase, AnMsdosFileIsDeletedAndALockedOneRefused) {
    Scenario s;
    s.write_msdos_file("DONE.TXT", "d");
    write_locked_files(s);
    pick(erase_on(s, 'm'), 0);
    s.run_until_idle();
    EXPECT_EQ(s.message(), " MSDOS file DONE.TXT erased");
    EXPECT_EQ(loaded_text(s), "Loaded:    2");
    EXPECT_EQ(listed(s, 0).substr(0, 12), "LOCKED   TXT");

    Scenario locked;
    write_locked_files(locked);
    pick(erase_on(locked, 'm'), 0);
    locked.run_until_idle();
    EXPECT_EQ(locked.message(), " Erase File - MSDOS access denied during file delete");
    EXPECT_TRUE(primary_menu_on_first_item(locked));
    EXPECT_EQ(locked.read_msdos_file("LOCKED.TXT"), "keep");
    EXPECT_EQ(dir_store.files_loaded, 2u);
}

struct RemovalCase {
    const char* what;
    unsigned records, first, last, current;           // before
    unsigned after_first, after_last, after_current;  // after
};

TEST(RemoveCurrentRecord, ClampsThePageAndRedrawsIt) {
    const RemovalCase cases[] = {
        {"the only record", 1, 1, 1, 1, 0, 0, 0},
        {"the last record alone on its page", 49, 49, 49, 49, 48, 48, 48},
        {"record 3 of 10", 10, 1, 10, 3, 1, 9, 3},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        start_without_menu();
        std::vector<CocoRecord> records;
        for (unsigned i = 1; i <= c.records; ++i) {
            records.push_back(coco_record(numbered(i).c_str(), i));
        }
        fill_coco_store(records);
        browser_state.page_first = c.first;
        browser_state.page_last = c.last;
        browser_state.current_index = c.current;
        draw_page(browser_state.page_first);

        remove_current_record();
        EXPECT_EQ(dir_store.files_loaded, c.records - 1);
        EXPECT_EQ(browser_state.page_first, c.after_first);
        EXPECT_EQ(browser_state.page_last, c.after_last);
        EXPECT_EQ(browser_state.current_index, c.after_current);
        char loaded[16];
        std::snprintf(loaded, sizeof loaded, "Loaded: %4u", c.records - 1);
        EXPECT_EQ(loaded_text(s), loaded);
        // The records after the removed one moved down one place, in order.
        for (unsigned i = 1; i <= dir_store.files_loaded; ++i) {
            const unsigned was = i < c.current ? i : i + 1;
            EXPECT_EQ(record_name(i), numbered(was)) << i;
        }
        // The page from browser_state.page_first down, and nothing after its last record.
        const unsigned shown = dir_store.files_loaded == 0 ? 0 : browser_state.page_last - browser_state.page_first + 1;
        for (unsigned k = 0; k < shown; ++k) {
            EXPECT_EQ(listed(s, static_cast<int>(k)).substr(0, 3),
                      record_name(browser_state.page_first + k).substr(0, 3));
        }
        EXPECT_EQ(rtrim(listed(s, static_cast<int>(shown))), "");
    }
}

}  // namespace
}  // namespace vk::test
