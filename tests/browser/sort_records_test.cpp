#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/sort.h"
#include "support/dir_fixtures.h"

namespace vk::test {
namespace {

std::vector<std::string> names_in_store() {
    std::vector<std::string> names;
    for (unsigned i = 1; i <= dir_store.files_loaded; ++i) names.push_back(record_name(i));
    return names;
}

class SortRecords : public ::testing::Test {
protected:
    void SetUp() override {
        reset_store_state();
        sort_state.direction = 1;
    }
    void TearDown() override { reset_store_state(); }
    void sort(int (*compare)(int, int)) { shell_sort(static_cast<int>(dir_store.files_loaded), compare, swap_records); }
};

TEST_F(SortRecords, SizesOfTheWorkedExampleEndAsSQTPR) {
    fill_msdos_store(
        {msdos_record("P", 5), msdos_record("Q", 3), msdos_record("R", 5), msdos_record("S", 1), msdos_record("T", 4)});
    sort(compare_size);
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"S", "Q", "T", "P", "R"}));
}

// The exchanges of the worked example, recorded through a counting swap.
std::vector<std::pair<int, int>> swaps_seen;
void recording_swap(int a, int b) {
    swaps_seen.emplace_back(a, b);
    swap_records(a, b);
}

TEST_F(SortRecords, GapTwoPassThenGapOnePassInTheirOrder) {
    fill_coco_store({coco_record("P          ", 5), coco_record("Q          ", 3), coco_record("R          ", 5),
                     coco_record("S          ", 1), coco_record("T          ", 4)});
    swaps_seen.clear();
    shell_sort(5, compare_size, recording_swap);
    // The gap-2 pass: P and R are equal and stay; Q-S, then R-T and P-T.
    using Swaps = std::vector<std::pair<int, int>>;
    const Swaps gap_two = {{1, 3}, {2, 4}, {0, 2}};
    ASSERT_GE(swaps_seen.size(), gap_two.size());
    EXPECT_EQ(Swaps(swaps_seen.begin(), swaps_seen.begin() + 3), gap_two);
    EXPECT_EQ(record_name(1).substr(0, 1) + record_name(2).substr(0, 1) + record_name(3).substr(0, 1) +
                  record_name(4).substr(0, 1) + record_name(5).substr(0, 1),
              "SQTPR");
}

int compares_seen = 0;
int counting_compare(int a, int b) {
    ++compares_seen;
    return compare_name(a, b);
}

TEST_F(SortRecords, TwoRecordsTakeOneComparisonAndAtMostOneExchange) {
    fill_msdos_store({msdos_record("B.TXT", 1), msdos_record("A.TXT", 2)});
    compares_seen = 0;
    swaps_seen.clear();
    shell_sort(2, counting_compare, recording_swap);
    EXPECT_EQ(compares_seen, 1);
    EXPECT_EQ(swaps_seen.size(), 1u);
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

TEST_F(SortRecords, DescendingNamesPutZZFirstAndOrderEqualNamesByExtensionTheSameWay) {
    fill_coco_store({coco_record("AA      BAS", 1), coco_record("ZZ      BAS", 1), coco_record("MM      BIN", 1),
                     coco_record("MM      ASC", 1), coco_record("MM      DAT", 1)});
    sort_state.direction = -1;
    sort(compare_name);
    EXPECT_EQ(names_in_store(),
              (std::vector<std::string>{"ZZ      BAS", "MM      DAT", "MM      BIN", "MM      ASC", "AA      BAS"}));
}

TEST_F(SortRecords, MsdosNamesCompareAsTheirUpperCasePaddedFields) {
    // "AB" padded with blanks sorts before "A_" (0x5F) and after "A.Z" (name
    // "A" then blanks); the extension decides only between equal names.
    fill_msdos_store(
        {msdos_record("A_", 1), msdos_record("AB.TXT", 1), msdos_record("A.Z", 1), msdos_record("AB.BAS", 1)});
    sort(compare_name);
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"A.Z", "AB.BAS", "AB.TXT", "A_"}));
}

TEST_F(SortRecords, ExtensionOnlyAndBytesCompareUnsigned) {
    fill_coco_store({coco_record("ONE     \x82XT", 1), coco_record("TWO     BAS", 1), coco_record("THREE   ASC", 1)});
    sort(compare_extension);
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"THREE   ASC", "TWO     BAS", "ONE     \x82XT"}));
}

TEST_F(SortRecords, DatesThenTimesAscendingAndDescending) {
    const std::vector<MsdosRecord> records = {
        msdos_record("NEWER", 1, dos_date(1985, 1, 1), dos_time(9, 0, 2)),
        msdos_record("OLD", 1, dos_date(1984, 12, 31), dos_time(23, 0, 0)),
        msdos_record("NEW", 1, dos_date(1985, 1, 1), dos_time(9, 0, 0)),
        msdos_record("NEWEST", 1, dos_date(2010, 5, 5), dos_time(0, 0, 0)),
    };
    fill_msdos_store(records);
    // The same day: the time decides.
    EXPECT_EQ(compare_date(0, 2), 1);
    EXPECT_EQ(compare_date(2, 0), -1);
    sort(compare_date);
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"OLD", "NEW", "NEWER", "NEWEST"}));
    sort_state.direction = -1;
    sort(compare_date);
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"NEWEST", "NEWER", "NEW", "OLD"}));
}

TEST_F(SortRecords, SizesAreSignedAndDirectionTurnsTheResult) {
    fill_coco_store({coco_record("BIG        ", 70000), coco_record("SMALL      ", 2)});
    EXPECT_EQ(compare_size(0, 1), 1);
    sort_state.direction = -1;
    EXPECT_EQ(compare_size(0, 1), -1);
    EXPECT_EQ(compare_size(0, 0), 0);
}

TEST_F(SortRecords, SwapExchangesTwoRecordsAndLeavesTheFirstInTheWorkRecord) {
    fill_msdos_store({msdos_record("FIRST", 1), msdos_record("SECOND", 2), msdos_record("THIRD", 3)});
    swap_records(0, 2);
    EXPECT_STREQ(dir_store.work_record.msdos.dos_name, "FIRST");
    EXPECT_EQ(names_in_store(), (std::vector<std::string>{"THIRD", "SECOND", "FIRST"}));
}

}  // namespace
}  // namespace vk::test
