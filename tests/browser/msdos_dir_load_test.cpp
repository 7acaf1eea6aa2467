#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "platform/dos.h"
#include "settings/globals.h"
#include "support/dir_fixtures.h"
#include "support/scenario.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class MsdosDirLoad : public ::testing::Test {
protected:
    void SetUp() override {
        settings.files_max = 9999;
        settings.store_bytes = 9999L * DIR_RECORD_BYTES;
    }
    void TearDown() override { reset_store_state(); }
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (unsigned i = 1; i <= dir_store.files_loaded; ++i) list.push_back(record_name(i));
        return list;
    }
    Scenario s;
};

TEST_F(MsdosDirLoad, ReadCurrentDirSelectsTheDriveAndNamesItsRoot) {
    read_current_dir();
    EXPECT_EQ(settings.current_dir, "A:\\");
}

TEST_F(MsdosDirLoad, FilesLoadInDosOrderWithoutSubdirectories) {
    s.write_msdos_file("ZETA.TXT", "zz");
    s.write_msdos_file("ALPHA.BAS", "12345");
    s.write_msdos_file(".hidden", "h");
    fs::create_directory(s.msdos / "SUBDIR");
    s.write_msdos_file("LOCKED.DAT", "r");
    ::chmod((s.msdos / "LOCKED.DAT").c_str(), 0444);
    read_current_dir();
    load_msdos_directory();
    EXPECT_EQ(dir_store.loaded_side, Side::MSDOS);
    EXPECT_EQ(error_state.phrase, PH_LOADING_DIR);
    ASSERT_EQ(names(), (std::vector<std::string>{"ALPHA.BAS", "HIDDEN~1", "LOCKED.DAT", "ZETA.TXT"}));
    store_read(2);
    EXPECT_EQ(dir_store.work_record.msdos.attributes & 0x02, 0x02);
    store_read(1);
    EXPECT_EQ(dir_store.work_record.msdos.size, 5);
    EXPECT_EQ(dir_store.work_record.msdos.attributes, 0x20);
    store_read(3);
    EXPECT_EQ(dir_store.work_record.msdos.attributes & 0x01, 0x01);
}

TEST_F(MsdosDirLoad, DateAndTimeArePackedFromTheLocalModificationTime) {
    s.write_msdos_file("DATED.TXT", "x");
    set_local_mtime(s.msdos / "DATED.TXT", 1986, 3, 7, 10, 5, 8);
    read_current_dir();
    load_msdos_directory();
    ASSERT_EQ(dir_store.files_loaded, 1u);
    store_read(1);
    EXPECT_EQ(dir_store.work_record.msdos.dos_date, dos_date(1986, 3, 7));
    EXPECT_EQ(dir_store.work_record.msdos.dos_time, dos_time(10, 5, 8));
}

TEST_F(MsdosDirLoad, ASubdirectoryListsItsOwnFiles) {
    fs::create_directory(s.msdos / "UTIL");
    s.write_msdos_file("UTIL/TOOL.COM", "t");
    s.write_msdos_file("ROOT.TXT", "r");
    ASSERT_EQ(host::dos_change_directory("A:\\UTIL"), 0);
    show_msdos_directory();
    EXPECT_EQ(settings.current_dir, "A:\\UTIL");
    EXPECT_EQ(s.text(5, 1, 26), "MSDOS Directory of A:\\UTIL");
    EXPECT_EQ(names(), (std::vector<std::string>{"TOOL.COM"}));
}

TEST_F(MsdosDirLoad, AnEmptyDirectoryLeavesAnEmptyStoreWithoutAMessage) {
    read_current_dir();
    fill_coco_store({coco_record("OLD     BAS", 1)});
    load_msdos_directory();
    EXPECT_EQ(dir_store.files_loaded, 0u);
    EXPECT_EQ(dir_store.loaded_side, Side::MSDOS);
    EXPECT_EQ(s.message(), "");
}

TEST_F(MsdosDirLoad, MoreFilesThanTheStoreHoldsFillItAndStop) {
    for (int i = 0; i < 10050; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.DAT", i);
        std::ofstream(s.msdos / name) << 'x';
    }
    read_current_dir();
    load_msdos_directory();
    EXPECT_EQ(dir_store.files_loaded, 9999u);
    EXPECT_EQ(store_capacity(), 9999u);
    EXPECT_EQ(record_name(9999), "F09998.DAT");
    EXPECT_EQ(s.text(14, 66, 12), "Loaded: 9999");
    EXPECT_TRUE(dir_store.list_cut_untold) << "the browser is to say the list is cut";
}

TEST_F(MsdosDirLoad, ADirectoryThatFitsExactlyIsNotCut) {
    settings.files_max = 3;
    settings.store_bytes = 3L * DIR_RECORD_BYTES;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) s.write_msdos_file(name, "x");
    fs::create_directory(s.msdos / "SUB");  // a subdirectory after them is no file
    read_current_dir();
    load_msdos_directory();
    EXPECT_EQ(names(), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_FALSE(dir_store.list_cut_untold);
}

TEST_F(MsdosDirLoad, ShowingTheDirectoryWritesItsHeadingAndFreeBytesEndingAtColumn78) {
    s.write_msdos_file("ONE.TXT", "1");
    browser_state.current_index = 9;
    show_msdos_directory();
    EXPECT_EQ(browser_state.current_index, 1u);
    EXPECT_EQ(s.text(5, 1, 22), "MSDOS Directory of A:\\");
    const std::string row = rtrim(s.row(5));
    EXPECT_EQ(row.size(), 79u);
    EXPECT_TRUE(std::regex_search(row, std::regex(" [0-9]+ bytes free$"))) << row;
    EXPECT_EQ(error_state.phrase, PH_NONE);
    const long free = msdos_free_bytes();
    EXPECT_GE(free, 0);
}

}  // namespace
}  // namespace vk::test
