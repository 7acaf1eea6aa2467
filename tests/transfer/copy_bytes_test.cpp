// Copies byte for byte in both directions, checked against imgtool: what we
// copy onto the COCO diskette imgtool extracts identically, with the file
// type and ASCII flag chosen; what imgtool puts there we copy out unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "browser/dir_store.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "platform/dos/dos.h"
#include "support/dir_fixtures.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "transfer/copy.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long WHOLE_DISK = 68L * 2304;

struct SizeCase {
    long size;
    int type;           // the COCO file type chosen, 0 to 3
    const char* ascii;  // its ASCII flag as imgtool shows it (types 0 and 1 by content: empty is text)
};

// clang-format off
const SizeCase SIZES[] = {
    {0, 0, "A"},     {1, 1, "B"},     {255, 2, "B"},     {256, 3, "A"},          {2304, 0, "B"},
    {2305, 1, "B"},  {23040, 2, "B"}, {23041, 3, "A"},   {WHOLE_DISK, 2, "B"},
};
// clang-format on

const char* const FTYPE[] = {"basic", "data", "binary", "assembler"};

// The file's bytes: 0x1A, 0x0D, 0x0A and 0xFF first, then the other byte
// values, each run of 256 bytes from a multiple of 256 holding every value
// (turned by 7 places from one run to the next, so granules differ).
Bytes content(long size) {
    std::vector<std::uint8_t> order = {0x1A, 0x0D, 0x0A, 0xFF};
    for (int value = 0; value < 256; ++value) {
        if (std::find(order.begin(), order.end(), value) == order.end())
            order.push_back(static_cast<std::uint8_t>(value));
    }
    Bytes data(static_cast<std::size_t>(size));
    for (long i = 0; i < size; ++i) data[i] = order[static_cast<std::size_t>((i + i / 256 * 7) % 256)];
    return data;
}

void expect_every_value_from_256(const Bytes& data) {
    if (data.size() >= 256) {
        EXPECT_EQ(std::set<std::uint8_t>(data.begin(), data.end()).size(), 256u);
    }
}

std::string name_for(long size) { return "S" + std::to_string(size) + ".DAT"; }

class CopyBytes : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_IMGTOOL();
        s.mount('B', image);
        start_without_menu();
    }
    void TearDown() override {
        EXPECT_EQ(host::open_handle_count(), 0);
        EXPECT_EQ(coco_open_slot_count(), 0);
    }
    void run_imgtool_ok(const std::vector<std::string>& args) {
        const ImgtoolResult result = run_imgtool(args);
        ASSERT_EQ(result.status, 0) << result.output;
    }
    Scenario s;
    fs::path image = s.path("coco.dsk");
};

TEST_F(CopyBytes, MsdosToCocoExtractedIdenticallyByImgtool) {
    for (const SizeCase& c : SIZES) {
        SCOPED_TRACE(c.size);
        write_file(image, blank_coco_image());
        const std::string name = name_for(c.size);
        const Bytes data = content(c.size);
        expect_every_value_from_256(data);
        s.write_msdos_file(name, std::string(data.begin(), data.end()));
        dir_store.work_record = DirRecord{};
        dir_store.work_record.msdos.size = static_cast<std::int32_t>(c.size);

        EXPECT_EQ(copy_msdos_to_coco(name, c.type), 1);
        EXPECT_EQ(s.message(), " MSDOS file " + name + " copied, " + std::to_string(c.size) + " bytes");

        long bytes_free = 0;
        const std::vector<ImgtoolEntry> listed = imgtool_dir(image, bytes_free);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name, name);
        EXPECT_EQ(listed[0].size, c.size);
        EXPECT_EQ(listed[0].type, std::to_string(c.type));
        EXPECT_EQ(listed[0].ascii, c.ascii);
        EXPECT_EQ(bytes_free, WHOLE_DISK - std::max(1L, (c.size + 2303) / 2304) * 2304);
        const fs::path out = s.path("got.bin");
        fs::remove(out);
        run_imgtool_ok({"get", "coco_jvc_rsdos", image.string(), name, out.string()});
        EXPECT_EQ(read_file(out), data);
    }
}

TEST_F(CopyBytes, CocoToMsdosOfWhatImgtoolPut) {
    for (const SizeCase& c : SIZES) {
        SCOPED_TRACE(c.size);
        fs::remove(image);
        run_imgtool_ok({"create", "coco_jvc_rsdos", image.string()});
        const std::string name = name_for(c.size);
        const Bytes data = content(c.size);
        expect_every_value_from_256(data);
        const fs::path source = s.path("source.bin");
        write_file(source, data);
        run_imgtool_ok({"put", "coco_jvc_rsdos", image.string(), source.string(), name,
                        std::string("--ftype=") + FTYPE[c.type],
                        std::string("--ascii=") + (c.ascii[0] == 'A' ? "ascii" : "binary")});
        // An older, longer MS-DOS file of that name is emptied and rewritten.
        s.write_msdos_file(name, std::string(30000, 'o'));
        dir_store.work_record = DirRecord{};
        dir_store.work_record.coco.size = static_cast<std::int32_t>(c.size);

        EXPECT_EQ(copy_coco_to_msdos(name), 1);
        EXPECT_EQ(s.message(), " COCO file " + name + " copied, " + std::to_string(c.size) + " bytes");
        const std::string copied = s.read_msdos_file(name);
        EXPECT_EQ(Bytes(copied.begin(), copied.end()), data);
    }
}

}  // namespace
}  // namespace vk::test
