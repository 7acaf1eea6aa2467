// VDK and DMK images cross-checked with imgtool: what it makes and fills we
// read byte for byte, what we write on its images or on ours it reads byte
// for byte, and our format is an empty disk to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cocodisk/coco_format.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "platform/disk/drives.h"
#include "support/coco_disk.h"
#include "support/image_formats.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/state_probes.h"

namespace vk::test {
namespace {

class ImgtoolFormats : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        REQUIRE_IMGTOOL();
    }
    void use(const ImageKindCase& kind, const char* extension = nullptr) {
        module = kind.imgtool;
        image = dir.path() / (std::string("coco") + (extension ? extension : kind.extension));
        std::filesystem::remove(image);
        host::mount_drive(1, image);
        reset_cocofs_state();
    }
    void run_ok(const std::vector<std::string>& args) {
        const ImgtoolResult result = run_imgtool(args);
        ASSERT_EQ(result.status, 0) << result.output;
    }
    void put(const Bytes& data, const std::string& name) {
        const auto source = dir.path() / "source.bin";
        write_file(source, data);
        run_ok({"put", module, image.string(), source.string(), name});
    }
    Bytes get(const std::string& name) {
        const auto out = dir.path() / "got.bin";
        std::filesystem::remove(out);
        run_ok({"get", module, image.string(), name, out.string()});
        return read_file(out);
    }
    std::string module;
};

const long SIZES[] = {0, 1, 256, 2304, 2305, 23040};

std::string name_of(long size) { return "F" + std::to_string(size) + ".BIN"; }

// Also a VDK image named as a JVC one, as CoCo projects ship them.
TEST_F(ImgtoolFormats, ItsImagesAreListedAndReadByteForByte) {
    const struct {
        const ImageKindCase& kind;
        const char* extension;
    } cases[] = {{IMAGE_KINDS[1], ".vdk"}, {IMAGE_KINDS[1], ".dsk"}, {IMAGE_KINDS[2], ".dmk"}};
    for (const auto& [kind, extension] : cases) {
        SCOPED_TRACE(std::string(kind.name) + " as " + extension);
        use(kind, extension);
        run_ok({"create", module, image.string()});
        for (long size : SIZES) put(test_pattern(size, static_cast<int>(size)), name_of(size));
        long bytes_free = 0;
        ASSERT_EQ(imgtool_dir(image, bytes_free, module).size(), std::size(SIZES));
        EXPECT_EQ(count_free_granules() * 2304L, bytes_free);
        for (long size : SIZES) {
            SCOPED_TRACE(size);
            EXPECT_EQ(read_coco_file(name_of(size)), test_pattern(size, static_cast<int>(size)));
        }
        EXPECT_EQ(coco_open_slot_count(), 0);
    }
}

TEST_F(ImgtoolFormats, WhatWeWriteOnItsImagesAndOnOursItReadsByteForByte) {
    for (const ImageKindCase& kind : {IMAGE_KINDS[1], IMAGE_KINDS[2]}) {
        for (bool ours : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (ours ? ", formatted by us" : ", made by imgtool"));
            use(kind);
            if (ours) {
                ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
                long bytes_free = 0;
                EXPECT_TRUE(imgtool_dir(image, bytes_free, module).empty());
                EXPECT_EQ(bytes_free, 68L * 2304);
            } else {
                run_ok({"create", module, image.string()});
            }
            for (long size : SIZES)
                write_coco_file(name_of(size), test_pattern(size, static_cast<int>(size) + 1), COCO_MACHINE_LANGUAGE);
            long bytes_free = 0;
            const std::vector<ImgtoolEntry> listed = imgtool_dir(image, bytes_free, module);
            ASSERT_EQ(listed.size(), std::size(SIZES));
            EXPECT_EQ(bytes_free, count_free_granules() * 2304L);
            for (std::size_t i = 0; i < std::size(SIZES); ++i) {
                SCOPED_TRACE(SIZES[i]);
                EXPECT_EQ(listed[i].name, name_of(SIZES[i]));
                EXPECT_EQ(listed[i].size, SIZES[i]);
                EXPECT_EQ(get(name_of(SIZES[i])), test_pattern(SIZES[i], static_cast<int>(SIZES[i]) + 1));
            }
        }
    }
}

// imgtool reads every sector of our DMK where our own reads find it.
TEST_F(ImgtoolFormats, ItsSectorReadsOfOurDmkMatchOurs) {
    use(IMAGE_KINDS[2]);
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    write_coco_file("DATA.BIN", test_pattern(5000, 9), COCO_MACHINE_LANGUAGE);
    const Bytes sectors = sectors_of(ImageKind::Dmk, image_bytes());
    const auto out = dir.path() / "sector.bin";
    struct Place {
        int track, sector;
    };
    for (const Place& p : {Place{0, 1}, Place{0, 2}, Place{1, 3}, Place{17, 2}, Place{17, 3}, Place{34, 18}}) {
        SCOPED_TRACE(std::to_string(p.track) + "/" + std::to_string(p.sector));
        run_ok({"readsector", module, image.string(), std::to_string(p.track), "0", std::to_string(p.sector),
                out.string()});
        EXPECT_EQ(read_file(out), Bytes(sectors.begin() + coco_offset(p.track, p.sector),
                                        sectors.begin() + coco_offset(p.track, p.sector) + 256));
    }
}

}  // namespace
}  // namespace vk::test
