#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cocodisk/coco_format.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "support/coco_disk.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/state_probes.h"

namespace vk::test {
namespace {

class Imgtool : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        REQUIRE_IMGTOOL();
    }
    void create_with_imgtool() {
        const ImgtoolResult made = run_imgtool({"create", "coco_jvc_rsdos", image.string()});
        ASSERT_EQ(made.status, 0) << made.output;
    }
    void put_with_imgtool(const Bytes& data, const std::string& name) {
        const auto source = dir.path() / "source.bin";
        write_file(source, data);
        const ImgtoolResult put = run_imgtool({"put", "coco_jvc_rsdos", image.string(), source.string(), name});
        ASSERT_EQ(put.status, 0) << put.output;
    }
    Bytes get_with_imgtool(const std::string& name) {
        const auto out = dir.path() / "got.bin";
        std::filesystem::remove(out);
        const ImgtoolResult got = run_imgtool({"get", "coco_jvc_rsdos", image.string(), name, out.string()});
        EXPECT_EQ(got.status, 0) << got.output;
        return read_file(out);
    }
};

TEST_F(Imgtool, OurFormatIsAnEmptyDiskWith68FreeGranules) {
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    long bytes_free = 0;
    EXPECT_TRUE(imgtool_dir(image, bytes_free).empty());
    EXPECT_EQ(bytes_free, 68L * 2304);
}

TEST_F(Imgtool, ItsNewDiskIsEmptyWith68FreeGranulesHere) {
    create_with_imgtool();
    expect_empty_coco_disk();
}

TEST_F(Imgtool, FilesWeWriteAreListedWithTheirSizeAndExtractedByteForByte) {
    struct Case {
        const char* name;
        long size;
        int type;
        const char* type_shown;
        const char* ascii;
    };
    const Case cases[] = {
        {"EMPTY.DAT", 0, COCO_BASIC_DATA, "1", "B"},         {"ONE.BIN", 1, COCO_MACHINE_LANGUAGE, "2", "B"},
        {"HELLO.BAS", 300, COCO_BASIC_PROGRAM, "0", "B"},    {"GRAN.BIN", 2304, COCO_MACHINE_LANGUAGE, "2", "B"},
        {"PAST.BIN", 2305, COCO_MACHINE_LANGUAGE, "2", "B"}, {"NOTES.TXT", 23040, COCO_ASCII_TEXT, "3", "A"},
    };
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    for (int i = 0; i < 6; ++i) write_coco_file(cases[i].name, test_pattern(cases[i].size, i), cases[i].type);
    long bytes_free = 0;
    const std::vector<ImgtoolEntry> listed = imgtool_dir(image, bytes_free);
    ASSERT_EQ(listed.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(listed[i].name, cases[i].name);
        EXPECT_EQ(listed[i].size, cases[i].size);
        EXPECT_EQ(listed[i].type, cases[i].type_shown);
        EXPECT_EQ(listed[i].ascii, cases[i].ascii);
        EXPECT_EQ(get_with_imgtool(cases[i].name), test_pattern(cases[i].size, i));
    }
    EXPECT_EQ(bytes_free, count_free_granules() * 2304L);
}

TEST_F(Imgtool, FilesItPutsReadBackIdentically) {
    create_with_imgtool();
    const long sizes[] = {0, 1, 255, 256, 2304, 2305, 23040};
    for (long size : sizes)
        put_with_imgtool(test_pattern(size, static_cast<int>(size)), "F" + std::to_string(size) + ".BIN");
    for (long size : sizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(read_coco_file("F" + std::to_string(size) + ".BIN"), test_pattern(size, static_cast<int>(size)));
    }
    EXPECT_EQ(coco_open_slot_count(), 0);
}

TEST_F(Imgtool, AFileThatFillsTheDiskReadsBackIdentically) {
    create_with_imgtool();
    const Bytes whole = test_pattern(68L * 2304, 3);
    put_with_imgtool(whole, "WHOLE.BIN");
    EXPECT_EQ(count_free_granules(), 0);
    EXPECT_EQ(read_coco_file("whole.bin"), whole);

    // And one that we write to fill its disk, read by imgtool.
    std::filesystem::remove(image);
    create_with_imgtool();
    write_coco_file("MINE.BIN", whole, COCO_MACHINE_LANGUAGE);
    EXPECT_EQ(count_free_granules(), 0);
    EXPECT_EQ(get_with_imgtool("MINE.BIN"), whole);
}

}  // namespace
}  // namespace vk::test
