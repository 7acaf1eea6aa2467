// The diskette calls of a copy: every file of a full diskette (15 files
// filling its 68 granules) copied to MS-DOS by the "*.*" loop, then onto an
// empty diskette the same way. Each kind of call is held between the count
// the COCO file system's rules give (nine sector calls per granule of data,
// the table and directory calls of each file's search, open, allocation and
// close) and the count the program makes today: a change that adds calls
// fails, one that saves them lowers the bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "browser/dir_load.h"
#include "platform/dos.h"
#include "support/dir_fixtures.h"
#include "support/disk_call_counts.h"
#include "support/scenario.h"
#include "support/transfer_scenario.h"
#include "transfer/copy.h"
#include "transfer/wildcard.h"

namespace vk::test {
namespace {

constexpr int MACHINE_LANGUAGE = 2;

std::string file_name(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "FILE%02d  BIN", k);
    return name;
}

// Each kind of call: at least what the rules give, at most today's count.
void expect_between(const CallCounts& measured, const CallCounts& rules, const CallCounts& today) {
    const struct {
        const char* kind;
        long CallCounts::*field;
    } kinds[] = {{"data sectors", &CallCounts::data},
                 {"granule table reads", &CallCounts::gat_reads},
                 {"granule table writes", &CallCounts::gat_writes},
                 {"directory reads", &CallCounts::dir_reads},
                 {"directory writes", &CallCounts::dir_writes}};
    for (const auto& k : kinds) {
        EXPECT_GE(measured.*k.field, rules.*k.field) << k.kind;
        EXPECT_LE(measured.*k.field, today.*k.field) << k.kind;
    }
}

TEST(CopyCallCounts, AFullDiskEachWayStaysWithinItsCounts) {
    Scenario s;
    CocoImage disk;
    for (int k = 0; k < FULL_DISK_FILE_COUNT; ++k) {
        disk.file(file_name(k).c_str(), FULL_DISK_FILE_GRANULES[k] * 2304L - 100, MACHINE_LANGUAGE);
    }
    ASSERT_EQ(disk.next_granule, FULL_DISK_GRANULES);
    const auto image = mount_coco(s, disk);
    start_without_menu();

    load_coco_directory();
    host::dos_begin_operation();
    count_disk_calls();
    for_each_coco_match("????????.???", copy_coco_to_msdos, "copied", 0);
    stop_counting_disk_calls();
    // data, table reads and writes, directory reads and writes
    expect_between(counted_calls, expected_reading(), CallCounts{612, 15, 0, 52, 0});

    write_file(image, blank_coco_image());
    host::dos_begin_operation();
    load_msdos_directory();
    count_disk_calls();
    for_each_msdos_match("????????.???", MACHINE_LANGUAGE, copy_msdos_to_coco, "copied", 0);
    stop_counting_disk_calls();
    expect_between(counted_calls, expected_writing(), CallCounts{618, 75, 136, 125, 30});
}

}  // namespace
}  // namespace vk::test
