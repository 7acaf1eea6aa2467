#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cocodisk/coco_format.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "support/coco_disk.h"
#include "support/imgtool.h"

namespace vk::test {
namespace {

Bytes pattern(long size, int seed) {
    Bytes data(static_cast<std::size_t>(size));
    for (long i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>((i * 131 + seed) ^ (i >> 8));
    return data;
}

class Imgtool : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        if (imgtool_path().empty()) GTEST_SKIP() << "imgtool not found (install Debian's mame-tools to run this check)";
    }
    void create_with_imgtool() {
        const ImgtoolResult made = run_imgtool({"create", "coco_jvc_rsdos", image.string()});
        ASSERT_EQ(made.status, 0) << made.output;
    }
    void put_with_imgtool(const Bytes& data, const std::string& name) {
        const auto source = dir.path / "source.bin";
        write_file(source, data);
        const ImgtoolResult put = run_imgtool({"put", "coco_jvc_rsdos", image.string(), source.string(), name});
        ASSERT_EQ(put.status, 0) << put.output;
    }
    Bytes get_with_imgtool(const std::string& name) {
        const auto out = dir.path / "got.bin";
        std::filesystem::remove(out);
        const ImgtoolResult got = run_imgtool({"get", "coco_jvc_rsdos", image.string(), name, out.string()});
        EXPECT_EQ(got.status, 0) << got.output;
        return read_file(out);
    }
    void write_ours(const std::string& name, const Bytes& data, int type) {
        const int slot = coco_open(name, type);
        coco_write_block(slot, data.data(), static_cast<int>(data.size()));
        coco_close(slot);
    }
    Bytes read_ours(const std::string& name) {
        const int slot = coco_open(name, COCO_READ_MODE);
        Bytes data(200000);
        data.resize(static_cast<std::size_t>(coco_read_block(slot, data.data(), 200000)));
        coco_close(slot);
        return data;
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
    EXPECT_EQ(count_free_granules(), 68);
    CocoName name;
    CocoExtension ext;
    normalize_coco_name("ANY.BAS", name);
    normalize_coco_extension("ANY.BAS", ext);
    EXPECT_FALSE(find_coco_entry(name, ext));
    EXPECT_EQ(directory_sector[0], ENTRY_NEVER_USED);
}

TEST_F(Imgtool, FilesWeWriteAreListedWithTheirSizeAndExtractedByteForByte) {
    struct Case { const char* name; long size; int type; const char* type_shown; const char* ascii; };
    const Case cases[] = {
        {"EMPTY.DAT", 0, COCO_BASIC_DATA, "1", "B"},
        {"ONE.BIN", 1, COCO_MACHINE_LANGUAGE, "2", "B"},
        {"HELLO.BAS", 300, COCO_BASIC_PROGRAM, "0", "B"},
        {"GRAN.BIN", 2304, COCO_MACHINE_LANGUAGE, "2", "B"},
        {"PAST.BIN", 2305, COCO_MACHINE_LANGUAGE, "2", "B"},
        {"NOTES.TXT", 23040, COCO_ASCII_TEXT, "3", "A"},
    };
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    for (int i = 0; i < 6; ++i) write_ours(cases[i].name, pattern(cases[i].size, i), cases[i].type);
    long bytes_free = 0;
    const std::vector<ImgtoolEntry> listed = imgtool_dir(image, bytes_free);
    ASSERT_EQ(listed.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(listed[i].name, cases[i].name);
        EXPECT_EQ(listed[i].size, cases[i].size);
        EXPECT_EQ(listed[i].type, cases[i].type_shown);
        EXPECT_EQ(listed[i].ascii, cases[i].ascii);
        EXPECT_EQ(get_with_imgtool(cases[i].name), pattern(cases[i].size, i));
    }
    EXPECT_EQ(bytes_free, count_free_granules() * 2304L);
}

TEST_F(Imgtool, FilesItPutsReadBackIdentically) {
    create_with_imgtool();
    const long sizes[] = {0, 1, 255, 256, 2304, 2305, 23040};
    for (long size : sizes) put_with_imgtool(pattern(size, static_cast<int>(size)), "F" + std::to_string(size) + ".BIN");
    for (long size : sizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(read_ours("F" + std::to_string(size) + ".BIN"), pattern(size, static_cast<int>(size)));
    }
    EXPECT_EQ(coco_open_slot_count(), 0);
}

TEST_F(Imgtool, AFileThatFillsTheDiskReadsBackIdentically) {
    create_with_imgtool();
    const Bytes whole = pattern(68L * 2304, 3);
    put_with_imgtool(whole, "WHOLE.BIN");
    EXPECT_EQ(count_free_granules(), 0);
    EXPECT_EQ(read_ours("whole.bin"), whole);

    // And one that we write to fill its disk, read by imgtool.
    std::filesystem::remove(image);
    create_with_imgtool();
    write_ours("MINE.BIN", whole, COCO_MACHINE_LANGUAGE);
    EXPECT_EQ(count_free_granules(), 0);
    EXPECT_EQ(get_with_imgtool("MINE.BIN"), whole);
}

}  // namespace
}  // namespace vk::test
