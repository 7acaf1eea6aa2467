// Every disk of the shared fixtures (real disks other programs wrote) run
// through the listing, a read of every file, check and imgtool: each file
// must list with the size and read with the bytes decb (ToolShed) gives, and
// imgtool must agree where it reads the disk, but for its known faults,
// which each row records.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/decb_peer.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// What imgtool gets wrong on a disk.
enum class ImgtoolFault {
    NONE,
    // A last sector of 0 bytes (an empty file, as Disk BASIC leaves one) is
    // counted and copied as 256 bytes.
    EMPTY_LAST_SECTOR_AS_256,
    // The listing ends at the first DIR-art entry ("Corrupt image", or a
    // crash on its name); the files it lists before that are right, and
    // every file reads right by its name.
    LISTING_STOPS_AT_DIR_ART,
};

struct FixtureCase {
    const char* image;
    std::vector<std::string> files;  // every file Disk BASIC reads (DIR art is not a file)
    bool only_files_listed;          // the listing holds these files and nothing else
    int check_status;                // what check ends with
    ImgtoolFault imgtool_fault;
};

void PrintTo(const FixtureCase& row, std::ostream* out) { *out << row.image; }

std::vector<std::string> numbered_text_files(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::to_string(i) + ".TXT");
    return names;
}

// The size our listing shows for name, or -1 when it lists no such file.
// A listing line begins with the name in 12 columns and a blank, and ends
// with the size.
long listed_size(const std::vector<std::string>& listing, const std::string& name) {
    for (const std::string& line : listing) {
        if (line.size() < 13 || line.substr(0, name.size()) != name || line.find_first_not_of(' ', name.size()) != 13) {
            continue;
        }
        return std::atol(line.substr(line.find_last_of(' ') + 1).c_str());
    }
    return -1;
}

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

class SharedFixtures : public ::testing::TestWithParam<FixtureCase> {
protected:
    void SetUp() override {
        REQUIRE_TOOL(!shared_fixture(GetParam().image).empty(), std::string("the shared fixture ") + GetParam().image);
        REQUIRE_TOOL(!decb_path().empty(), "decb (shared/tools/decb beside the clone)");
        REQUIRE_IMGTOOL();
    }
    TempDir dir;
};

// Every way the row's disk reads differently from what it should, one line each.
std::vector<std::string> mismatches_of(const FixtureCase& row, const fs::path& image, const fs::path& dir) {
    std::vector<std::string> found;
    const auto note = [&](const std::string& file, const std::string& what) { found.push_back(file + ": " + what); };

    const DiskRun dir_run = run_disk({"dir", image.string()});
    if (dir_run.status != 0) note("dir", "status " + std::to_string(dir_run.status) + ": " + dir_run.err);
    std::vector<std::string> listing = lines_of(dir_run.out);
    if (!listing.empty()) listing.pop_back();  // the free granules
    if (row.only_files_listed && listing.size() != row.files.size()) {
        note("dir", std::to_string(listing.size()) + " entries listed, not " + std::to_string(row.files.size()));
    }

    long imgtool_free = 0;
    const std::vector<ImgtoolEntry> imgtool_listing = imgtool_dir(image, imgtool_free);
    if (row.imgtool_fault != ImgtoolFault::LISTING_STOPS_AT_DIR_ART && imgtool_listing.size() != row.files.size()) {
        note("imgtool dir", std::to_string(imgtool_listing.size()) + " files listed");
    }

    for (const std::string& name : row.files) {
        const Bytes theirs = decb_get(image, name, dir);
        const long size = static_cast<long>(theirs.size());
        if (const long shown = listed_size(listing, name); shown != size) {
            note(name, "listed as " + std::to_string(shown) + " bytes, decb reads " + std::to_string(size));
        }
        // A name is a pattern to get: one of blanks or stars brings others too.
        const fs::path out = dir / ("get-" + std::to_string(&name - row.files.data()));
        fs::create_directory(out);
        const DiskRun get = run_disk({"get", image.string(), name, out.string()});
        if (get.status != 0) {
            note(name, "get ends with status " + std::to_string(get.status) + ": " + get.err);
        } else if (!fs::exists(out / name) || read_file(out / name) != theirs) {
            note(name, "get gives other bytes than decb");
        }

        // imgtool: the same bytes and size, or the fault its row records.
        Bytes expected = theirs;
        if (row.imgtool_fault == ImgtoolFault::EMPTY_LAST_SECTOR_AS_256 && expected.empty()) expected.assign(256, 0);
        const Bytes imgtools = imgtool_get(image, name);
        const bool same = row.imgtool_fault == ImgtoolFault::EMPTY_LAST_SECTOR_AS_256 && theirs.empty()
                              ? imgtools.size() == 256
                              : imgtools == expected;
        if (!same) note(name, "imgtool reads " + std::to_string(imgtools.size()) + " other bytes");
        for (const ImgtoolEntry& entry : imgtool_listing) {
            if (entry.name != name) continue;
            const long imgtool_size = static_cast<long>(expected.size());
            if (entry.size != imgtool_size) note(name, "imgtool lists " + std::to_string(entry.size) + " bytes");
        }
    }

    const DiskRun check = run_disk({"check", image.string()});
    if (check.status != row.check_status) {
        note("check", "status " + std::to_string(check.status) + ":\n" + check.out + check.err);
    }
    // Whatever check says of DIR art, it says nothing against a file Disk BASIC reads.
    for (const std::string& line : lines_of(check.out + check.err)) {
        for (const std::string& name : row.files) {
            if (line.rfind(name + ":", 0) == 0) note("check", line);
        }
        if (line.find("not a Disk BASIC disk") != std::string::npos) note("check", line);
    }
    return found;
}

TEST_P(SharedFixtures, ListsReadsAndChecksAsDecbAndImgtoolRead) {
    const FixtureCase& row = GetParam();
    const fs::path image = dir.path() / row.image;
    fs::copy_file(shared_fixture(row.image), image);
    const std::vector<std::string> found = mismatches_of(row, image, dir.path());
    EXPECT_TRUE(found.empty()) << row.image << " reads differently:\n" << join(found);
    // Reading changed nothing: the copy is the fixture still.
    EXPECT_EQ(read_file(image), read_file(shared_fixture(row.image))) << row.image;
}

// clang-format off
const FixtureCase FIXTURES[] = {
    {"68FILES.DSK", numbered_text_files(68), true, 0, ImgtoolFault::EMPTY_LAST_SECTOR_AS_256},
    {"SAMPLE.DSK", {"JEN.BAS", "JENA.BAS", "COMPART.BAS", "COMPARTA.BAS", "TALK COM.BAS", "TALKCOMA.BAS"},
     true, 0, ImgtoolFault::NONE},
    // check reports the DIR-art entries whose chains end on 0xFF, never the programs.
    {"DINORUN.DSK", {"DINORUN.BIN", "DINOTA.BIN"}, false, 1, ImgtoolFault::LISTING_STOPS_AT_DIR_ART},
    // The DIR art shares CONFIG.BAS's last granule: a note, not damage.
    {"JOUST.DSK", {"JOUST.BAS", "SAVE.BAS", "CONFIG.BAS", "********.BIN", "CMOSDATA.BIN"}, false, 0,
     ImgtoolFault::LISTING_STOPS_AT_DIR_ART},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EveryImage, SharedFixtures, ::testing::ValuesIn(FIXTURES),
                         [](const ::testing::TestParamInfo<FixtureCase>& row) {
                             std::string name = row.param.image;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace vk::test
