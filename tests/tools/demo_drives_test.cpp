#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "platform/disk/drives.h"
#include "support/coco_disk.h"
#include "support/imgtool.h"
#include "support/required_tool.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

int run_demo(const fs::path& dir) {
    const std::string command = std::string("'") + VESKAROT_DEMO_BINARY + "' '" + dir.string() + "' 2>&1";
    return std::system(command.c_str());
}

class DemoDrives : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        demo = dir.path() / "demo";
        ASSERT_EQ(run_demo(demo), 0);
        image = demo / "coco.dsk";
        host::mount_drive(1, image);
    }
    Bytes read_ours(const std::string& name, int& type, int& ascii_flag) {
        const Bytes data = read_coco_file(name);
        const CocoDirEntry entry = entry_at(coco_disk().dir.directory_sector, coco_disk().dir.found_index);
        type = entry.file_type;
        ascii_flag = entry.ascii_flag;
        return data;
    }
    fs::path demo;
};

TEST_F(DemoDrives, HostFilesHaveCrLfLines) {
    const Bytes readme = read_file(demo / "msdos" / "README.TXT");
    const Bytes hello = read_file(demo / "msdos" / "HELLO.BAS");
    for (const Bytes* text : {&readme, &hello}) {
        ASSERT_FALSE(text->empty());
        EXPECT_EQ(text->back(), '\n');
        for (std::size_t i = 0; i < text->size(); ++i) {
            if ((*text)[i] == '\n') {
                EXPECT_EQ((*text)[i - 1], '\r') << i;
            }
        }
    }
}

TEST_F(DemoDrives, CocoImageHoldsATextFileABinaryAndAnEmptyFile) {
    int type = 0;
    int ascii = 0;
    const Bytes welcome = read_ours("WELCOME.TXT", type, ascii);
    EXPECT_EQ(type, COCO_ASCII_TEXT);
    EXPECT_EQ(ascii, 0xFF);
    ASSERT_FALSE(welcome.empty());
    EXPECT_EQ(welcome.back(), '\r');
    EXPECT_EQ(std::count(welcome.begin(), welcome.end(), '\n'), 0);
    EXPECT_GT(std::count(welcome.begin(), welcome.end(), '\r'), 1);

    const Bytes hello = read_ours("HELLO.BIN", type, ascii);
    EXPECT_EQ(type, COCO_MACHINE_LANGUAGE);
    EXPECT_EQ(ascii, 0x00);
    // One block: 00, length, load address, code; then FF 00 00 and the start.
    ASSERT_GT(hello.size(), 10u);
    EXPECT_EQ(hello[0], 0x00);
    EXPECT_EQ(static_cast<std::size_t>(hello[1] << 8 | hello[2]), hello.size() - 10);
    EXPECT_EQ(Bytes(hello.end() - 5, hello.end()), (Bytes{0xFF, 0x00, 0x00, hello[3], hello[4]}));

    EXPECT_TRUE(read_ours("EMPTY.DAT", type, ascii).empty());
    EXPECT_EQ(type, COCO_BASIC_DATA);
    EXPECT_EQ(count_free_granules(), 65);

    REQUIRE_IMGTOOL();
    long bytes_free = 0;
    const std::vector<ImgtoolEntry> listed = imgtool_dir(image, bytes_free);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "WELCOME.TXT");
    EXPECT_EQ(listed[0].size, static_cast<long>(welcome.size()));
    EXPECT_EQ(listed[1].name, "HELLO.BIN");
    EXPECT_EQ(listed[1].size, static_cast<long>(hello.size()));
    EXPECT_EQ(listed[2].name, "EMPTY.DAT");
    EXPECT_EQ(listed[2].size, 0);
    EXPECT_EQ(bytes_free, 65L * 2304);
    const fs::path got = dir.path() / "welcome.out";
    ASSERT_EQ(run_imgtool({"get", "coco_jvc_rsdos", image.string(), "WELCOME.TXT", got.string()}).status, 0);
    EXPECT_EQ(read_file(got), welcome);
}

TEST_F(DemoDrives, ASecondRunLeavesWhatIsThere) {
    write_coco_file("MINE.DAT", {'x'}, COCO_BASIC_DATA);
    write_file(demo / "msdos" / "README.TXT", {'m', 'i', 'n', 'e'});
    const Bytes disk = image_bytes();
    ASSERT_EQ(run_demo(demo), 0);
    EXPECT_EQ(image_bytes(), disk);
    EXPECT_EQ(read_file(demo / "msdos" / "README.TXT"), (Bytes{'m', 'i', 'n', 'e'}));

    // An empty MS-DOS directory (as the start script makes it) is filled.
    const fs::path fresh = dir.path() / "fresh";
    fs::create_directories(fresh / "msdos");
    ASSERT_EQ(run_demo(fresh), 0);
    EXPECT_TRUE(fs::exists(fresh / "msdos" / "HELLO.BAS"));
    EXPECT_EQ(fs::file_size(fresh / "coco.dsk"), 161280u);
    EXPECT_FALSE(fs::exists(fresh / "coco.dsk.new"));
}

}  // namespace
}  // namespace vk::test
