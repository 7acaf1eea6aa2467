// The BASIC programs of a real Disk BASIC disk: listed as imgtool's cocobas
// filter lists them (but for ' and ELSE, which LIST shows without their
// colon), and tokenised back to the very bytes the CoCo saved.
#include <gtest/gtest.h>

#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The tokenised programs of SAMPLE.DSK and the same programs saved as text.
struct SampleProgram {
    const char* tokenised;
    const char* ascii;
};
constexpr SampleProgram SAMPLE_PROGRAMS[] = {
    {"JEN.BAS", "JENA.BAS"}, {"COMPART.BAS", "COMPARTA.BAS"}, {"TALK COM.BAS", "TALKCOMA.BAS"}};

class SampleListing : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_IMGTOOL();
        image = copy_fixture("SAMPLE.DSK", dir.path());
    }
    TempDir dir;
    fs::path image;
};

TEST_F(SampleListing, EveryProgramListsAsImgtoolListsIt) {
    for (const SampleProgram& program : SAMPLE_PROGRAMS) {
        const DiskRun run = run_disk({"list", image.string(), program.tokenised});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string theirs = imgtool_basic_listing(image, program.tokenised);
        ASSERT_FALSE(theirs.empty()) << program.tokenised;
        EXPECT_EQ(lines_of(run.out), lines_of(as_list_shows(theirs))) << program.tokenised;
    }
}

TEST_F(SampleListing, TokenisingEachListingGivesTheSavedProgramBack) {
    const fs::path out = dir.path() / "out";
    fs::create_directory(out);
    for (const SampleProgram& program : SAMPLE_PROGRAMS) {
        const std::string listing = run_disk({"list", image.string(), program.tokenised}).out;
        const fs::path text = dir.path() / "listing.txt";
        write_file(text, Bytes(listing.begin(), listing.end()));
        const DiskRun put = run_disk({"put", image.string(), text.string(), "-n", "AGAIN.BAS", "--tokenize"});
        ASSERT_EQ(put.status, 0) << put.err;
        EXPECT_EQ(run_disk({"list", image.string(), "AGAIN.BAS"}).out, listing) << program.tokenised;
        ASSERT_EQ(run_disk({"get", image.string(), "AGAIN.BAS", out.string()}).status, 0);
        EXPECT_EQ(read_file(out / "AGAIN.BAS"), imgtool_get(image, program.tokenised)) << program.tokenised;
    }
    EXPECT_EQ(run_disk({"check", image.string()}).status, 0);
}

TEST_F(SampleListing, TheProgramsSavedAsTextTokeniseToTheSavedPrograms) {
    for (const SampleProgram& program : SAMPLE_PROGRAMS) {
        const fs::path text = dir.path() / "saved.txt";
        write_file(text, imgtool_get(image, program.ascii));
        ASSERT_EQ(run_disk({"put", image.string(), text.string(), "-n", "AGAIN.BAS", "--tokenize"}).status, 0);
        const fs::path back = dir.path() / "again.bin";
        ASSERT_EQ(run_disk({"get", image.string(), "AGAIN.BAS", back.string()}).status, 0);
        EXPECT_EQ(read_file(back), imgtool_get(image, program.tokenised)) << program.ascii;
    }
}

TEST_F(SampleListing, AFileSavedAsTextListsWithItsCrsAsLineEnds) {
    const DiskRun ascii = run_disk({"list", image.string(), "JENA.BAS"});
    ASSERT_EQ(ascii.status, 0) << ascii.err;
    // Disk BASIC begins a program saved as text with a CR.
    EXPECT_EQ(ascii.out, "\n" + run_disk({"list", image.string(), "JEN.BAS"}).out);
}

}  // namespace
}  // namespace vk::test
