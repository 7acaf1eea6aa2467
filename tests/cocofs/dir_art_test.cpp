// Published game disks that draw a picture when DIR lists them ("DIR
// art"): entries with graphics names, type and flag bytes Disk BASIC never
// writes, and granules that point into a real file's chain or at a free
// granule. Disk BASIC reads each file by its own chain; so do we, byte for
// byte as decb reads them, and only a chain that loops, leaves the disk or
// ends on a value Disk BASIC never writes is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_check.h"
#include "cocofs/granule_table.h"
#include "settings/globals.h"
#include "support/coco_disk.h"
#include "support/decb_peer.h"
#include "support/disk_cli.h"
#include "support/required_tool.h"

namespace vk::test {
namespace {

// What decb names a file: its name, then "." and its extension if any.
std::string decb_name(const DiskFile& file) {
    return file.name.back() == '.' ? file.name.substr(0, file.name.size() - 1) : file.name;
}

class DirArt : public CocoDiskTest {
protected:
    void SetUp() override {
        CocoDiskTest::SetUp();
        REQUIRE_TOOL(!decb_path().empty(), "decb (shared/tools/decb beside the clone)");
        for (const char* name : {"DINORUN.DSK", "JOUST.DSK"}) {
            REQUIRE_TOOL(!shared_fixture(name).empty(), std::string("the shared fixture ") + name);
        }
    }
    void use(const char* fixture) { write_image(read_file(shared_fixture(fixture))); }
    std::vector<DiskFile> files() {
        DirectoryTrack track;
        read_whole_directory_track(track);
        return disk_files(track);
    }
};

TEST_F(DirArt, EveryFileReadsAsDecbReadsItAndANewOneAsWell) {
    const struct {
        const char* fixture;
        unsigned listed;
        int readable;
    } cases[] = {
        // Ten art entries point at a free granule: an end Disk BASIC never writes.
        {"DINORUN.DSK", 12, 2},
        // Eight art entries share the last granule of CONFIG.BAS.
        {"JOUST.DSK", 13, 13},
    };
    settings.files_max = 9999;
    settings.store_bytes = 9999L * DIR_RECORD_BYTES;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        use(c.fixture);
        EXPECT_TRUE(is_disk_basic_diskette());
        load_coco_directory();
        EXPECT_EQ(dir_store.files_loaded, c.listed);
        int readable = 0;
        for (const DiskFile& file : files()) {
            SCOPED_TRACE(file.name);
            if (chain_is_sound(file.walk)) {
                ++readable;
                EXPECT_EQ(read_coco_file(file.name), decb_get(image, decb_name(file), dir.path()));
            } else {
                EXPECT_EQ(expect_abort([&] { read_coco_file(file.name); }).error_code, PE_DAMAGED_COCO_FILE);
                coco_release_all();
            }
        }
        EXPECT_EQ(readable, c.readable);
        // A new file where there is room (JOUST.DSK has none left).
        if (count_free_granules() > 0) {
            const Bytes fresh = test_pattern(2304, 9);
            write_coco_file("FRESH.BIN", fresh, COCO_MACHINE_LANGUAGE);
            EXPECT_EQ(decb_get(image, "FRESH.BIN", dir.path()), fresh);
        }
    }
}

// Erasing a picture entry leaves CONFIG.BAS whole, erasing CONFIG.BAS
// leaves the granule the picture still uses, and check notes the sharing
// without failing the disk.
TEST_F(DirArt, EraseKeepsWhatAnotherEntrySharesAndCheckOnlyNotesIt) {
    use("JOUST.DSK");
    const std::string art = "\x80JOUST\x80\x80";
    const Bytes config = decb_get(image, "CONFIG.BAS", dir.path());
    const Bytes picture = decb_get(image, art, dir.path());

    const DiskRun check = run_disk({"check", image.string()});
    EXPECT_EQ(check.status, 0) << check.out;
    const std::vector<std::string> lines = lines_of(check.out);
    ASSERT_EQ(lines.size(), 8u) << check.out;
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("note: granule 36 is in the chains of CONFIG.BAS", 0), 0u);

    delete_coco_file(art);
    EXPECT_EQ(count_free_granules(), 0);
    EXPECT_EQ(decb_get(image, "CONFIG.BAS", dir.path()), config);
    delete_coco_file("CONFIG.BAS");
    EXPECT_EQ(count_free_granules(), 2);  // 33 and 34; 36 is the pictures'
    EXPECT_NE(gat_of(image_bytes())[36], 0xFF);
    EXPECT_EQ(decb_get(image, "\x80\x80\x80\x91\x93\x93\x80\x80", dir.path()), picture);
}

// A wildcard get names each art entry it cannot read and still copies every
// real file, byte for byte as decb reads it; the status says not all were
// copied.
TEST_F(DirArt, AWildcardGetPassesOverTheArtAndCopiesEveryProgram) {
    use("DINORUN.DSK");
    const std::filesystem::path out = dir.path() / "out";
    std::filesystem::create_directory(out);
    const DiskRun get = run_disk({"get", image.string(), "*.*", out.string()});
    EXPECT_EQ(get.status, 1) << get.err;
    EXPECT_NE(get.out.find("12 file(s) selected by wildcard, 2 file(s) copied"), std::string::npos) << get.out;
    EXPECT_EQ(lines_of(get.err).size(), 10u) << get.err;
    EXPECT_NE(get.err.find("\\x8F\\x8F\\x8F\\x8E\\x81\\x80\\x80\\x84: damaged file"), std::string::npos) << get.err;
    for (const char* program : {"DINORUN.BIN", "DINOTA.BIN"}) {
        EXPECT_EQ(read_file(out / program), decb_get(image, program, dir.path())) << program;
    }
}

}  // namespace
}  // namespace vk::test
