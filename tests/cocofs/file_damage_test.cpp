// Damaged COCO files (a chain that loops, leaves the disk or ends on a
// value Disk BASIC never writes): listed with the size their walk allows,
// never read (a copy, a view or a conversion ends naming the file, and
// writes nothing), and erased without freeing a granule another file still
// uses. A chain that runs into another file's is no damage (dir_art_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "settings/globals.h"
#include "support/coco_disk.h"
#include "support/dir_fixtures.h"
#include "support/transfer_scenario.h"

namespace vk::test {
namespace {

// GOOD.DAT runs 0 -> 1 (0xC5, 100 bytes: 3428 bytes); X.DAT starts at
// granule 10, and each case damages its chain in its own way.
struct DamageCase {
    const char* what;
    std::vector<std::pair<int, int>> table;  // granule, value
    long listed_size;                        // X.DAT as the listing shows it
    std::vector<int> freed_by_erase;
    std::vector<int> kept_by_erase;
};

const std::vector<DamageCase>& damage_cases() {
    static const std::vector<DamageCase> cases = {
        {"a chain that loops", {{10, 11}, {11, 10}}, 2 * 2304, {10, 11}, {}},
        {"a granule this 35-track diskette lacks", {{10, 68}, {68, 0xC1}}, 2304, {10}, {68}},
        {"a granule past any diskette", {{10, 120}}, 2304, {10}, {}},
        {"an end Disk BASIC never writes", {{10, 0xCA}}, 2304, {10}, {}},
        {"a granule still marked as being written", {{10, 11}, {11, 0xFE}}, 2 * 2304, {10, 11}, {}},
        {"a chain into a free granule", {{10, 12}}, 2 * 2304, {10, 12}, {}},
    };
    return cases;
}

const Bytes GOOD = test_pattern(2304 + 4 * 256 + 100, 3);

Bytes damaged_disk(const DamageCase& c) {
    Bytes disk = blank_coco_image();
    std::uint8_t* gat = gat_of(disk);
    gat[0] = 1;
    gat[1] = 0xC5;
    std::copy(GOOD.begin(), GOOD.end(), disk.begin() + coco_offset(0, 1));
    for (const auto& [granule, value] : c.table) gat[granule] = static_cast<std::uint8_t>(value);
    put_dir_entry(disk, 3, 0, "GOOD    DAT", 1, 0, 100);
    put_dir_entry(disk, 3, 1, "X       DAT", 1, 10, 100);
    return disk;
}

class DamagedFile : public CocoDiskTest {};

TEST_F(DamagedFile, IsListedClampedButReadingEndsNamingItAndChangesNothing) {
    settings.store_bytes = 9999L * DIR_RECORD_BYTES;
    for (const DamageCase& c : damage_cases()) {
        SCOPED_TRACE(c.what);
        const Bytes disk = damaged_disk(c);
        write_image(disk);
        load_coco_directory();
        ASSERT_EQ(dir_store.files_loaded, 2u);
        store_read(2);
        EXPECT_EQ(dir_store.work_record.coco.size, c.listed_size);
        const ErrorState error = expect_abort([] { read_coco_file("x.dat"); });
        EXPECT_EQ(error.error_type, ERROR_PROGRAM);
        EXPECT_EQ(error.error_code, PE_DAMAGED_COCO_FILE);
        EXPECT_EQ(error.phrase, PH_READING);
        EXPECT_EQ(error.bad_name, "x.dat");
        coco_release_all();
        EXPECT_EQ(image_bytes(), disk);
    }
}

TEST_F(DamagedFile, EraseFreesOnlyWhatNoOtherFileUses) {
    for (const DamageCase& c : damage_cases()) {
        SCOPED_TRACE(c.what);
        const Bytes disk = damaged_disk(c);
        write_image(disk);
        delete_coco_file("X.DAT");
        const Bytes after = image_bytes();
        EXPECT_EQ(dir_entry_of(after, 3, 1)[0], 0x00);
        for (int g : c.freed_by_erase) EXPECT_EQ(gat_of(after)[g], 0xFF) << g;
        for (int g : c.kept_by_erase) EXPECT_EQ(gat_of(after)[g], gat_of(disk)[g]) << g;
        // What is left is a sound file that reads whole.
        EXPECT_EQ(read_coco_file("GOOD.DAT"), GOOD);
    }
}

// The operations that read a file, driven from the primary menu, on the
// chain that loops.
TEST(DamagedFileOperations, EndWithTheFileNamedAndWriteNothing) {
    // clang-format off
    const std::vector<ScriptedOperation> operations = {
        {"copy", [](Scenario& s) { pick(copy_from(s, 'c'), 1); },
         " Copy File - COCO file X.DAT is damaged while reading file", true},
        {"view", [](Scenario& s) { s.press('v').press('a').press('c'); pick(s, 1); },
         " View File - COCO file X.DAT is damaged while reading file", true},
        {"insert line feeds", [](Scenario& s) { s.press('i').press('c'); pick(s, 1); },
         " Insert Line Feeds - COCO file X.DAT is damaged while reading file", true},
    };
    // clang-format on
    // The MS-DOS file of the copy's name is not emptied.
    expect_each_leaves_all_as_it_was(damaged_disk(damage_cases()[0]), operations, "X.DAT", "kept");
}

}  // namespace
}  // namespace vk::test
