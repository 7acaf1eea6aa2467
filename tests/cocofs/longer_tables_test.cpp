// Disks of more than 68 granules, as decb, imgtool and our own format make
// them for 40 and 80 tracks, and the disk shared with OS-9: each is
// listed, read, written, erased and formatted through veskarot-disk using
// every granule its table has (and none it keeps for OS-9), and the tool
// that made it reads what we wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/coco_disk.h"
#include "support/decb_peer.h"
#include "support/disk_cli.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long GRANULE_BYTES = 2304;
constexpr long TRACK_BYTES = 18 * 256;

enum class Peer { Decb, Imgtool, None };

struct Geometry {
    const char* what;
    Peer peer;                                  // the tool that makes the disk and reads ours
    std::function<void(const fs::path&)> make;  // makes the empty disk at the path
    int granules;                               // its table's granules
    int free;                                   // free on the empty disk
    std::string decb_granules;                  // decb's -g option for writing on it
};

void ok(const ImgtoolResult& result) { ASSERT_EQ(result.status, 0) << result.output; }

std::function<void(const fs::path&)> decb_dskini(std::vector<std::string> options) {
    return [options](const fs::path& image) {
        std::vector<std::string> args = {"dskini"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(image.string());
        ok(run_decb(args));
    };
}

std::function<void(const fs::path&)> imgtool_create(const std::string& tracks) {
    return [tracks](const fs::path& image) { ok(run_imgtool({"create", "coco_jvc_rsdos", image.string(), tracks})); };
}

std::function<void(const fs::path&)> our_format(const std::string& tracks, const std::string& granules) {
    return [tracks, granules](const fs::path& image) {
        const DiskRun run = run_disk({"format", image.string(), "--tracks", tracks, "--granules", granules});
        ASSERT_EQ(run.status, 0) << run.err;
    };
}

// 40 tracks on two sides with no header: the size of 80 tracks on one;
// the directory track lies 34 track sides in.
void forty_tracks_two_sides(const fs::path& image) {
    Bytes bytes(2 * 40 * TRACK_BYTES, 0xFF);
    std::fill(bytes.begin() + 34 * TRACK_BYTES + 256 + 78, bytes.begin() + 34 * TRACK_BYTES + 512, 0x00);
    write_file(image, bytes);
}

// decb's disk shared with OS-9 ("skitzo"), with the OS-9 half's
// identification sector as OS-9's format writes it.
void shared_with_os9(const fs::path& image) {
    decb_dskini({"-s"})(image);
    Bytes bytes = read_file(image);
    const std::uint8_t id[] = {0x00, 0x02, 0x76, 0x12, 0x00, 0x4F, 0x00, 0x01, 0x00, 0x00,
                               0x02, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x12};
    std::copy(std::begin(id), std::end(id), bytes.begin());
    write_file(image, bytes);
}

const std::vector<Geometry>& geometries() {
    static const std::vector<Geometry> rows = {
        {"decb, 35 tracks", Peer::Decb, decb_dskini({}), 68, 68, "-g68"},
        {"decb, 40 tracks", Peer::Decb, decb_dskini({"-4"}), 78, 78, "-g78"},
        {"decb, 80 tracks (no header)", Peer::Decb, decb_dskini({"-8"}), 156, 156, "-g156"},
        {"imgtool, 40 tracks", Peer::Imgtool, imgtool_create("--tracks=40"), 78, 78, ""},
        {"imgtool, 80 tracks", Peer::Imgtool, imgtool_create("--tracks=80"), 158, 158, ""},
        {"ours, 40 tracks, 78 granules", Peer::Decb, our_format("40", "78"), 78, 78, "-g78"},
        {"ours, 80 tracks, 156 granules", Peer::Decb, our_format("80", "156"), 156, 156, "-g156"},
        {"ours, 80 tracks, 158 granules", Peer::Imgtool, our_format("80", "158"), 158, 158, ""},
        {"40 tracks on two sides, no header", Peer::None, forty_tracks_two_sides, 78, 78, ""},
        {"decb, shared with OS-9", Peer::Decb, shared_with_os9, 68, 34, "-g68"},
    };
    return rows;
}

class LongerTables : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL(!decb_path().empty(), "decb (shared/tools/decb beside the clone)");
        REQUIRE_IMGTOOL();
    }
    TempDir dir;
    fs::path image = dir.path() / "disk.dsk";

    // The free granules veskarot-disk lists.
    int listed_free() {
        const DiskRun run = run_disk({"dir", image.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = lines_of(run.out);
        return lines.empty() ? -1 : std::stoi(lines.back());
    }
    void put(const Bytes& data, const std::string& name) {
        write_file(dir.path() / "in.bin", data);
        const DiskRun run = run_disk({"put", image.string(), (dir.path() / "in.bin").string(), "-n", name});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    Bytes get(const std::string& name) {
        const fs::path out = dir.path() / "ours.out";
        fs::remove(out);
        const DiskRun run = run_disk({"get", image.string(), name, out.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return fs::exists(out) ? read_file(out) : Bytes{};
    }
    Bytes peer_get(Peer peer, const std::string& name) {
        if (peer == Peer::Decb) return decb_get(image, name, dir.path());
        const fs::path out = dir.path() / "peer.out";
        fs::remove(out);
        ok(run_imgtool({"get", "coco_jvc_rsdos", image.string(), name, out.string()}));
        return fs::exists(out) ? read_file(out) : Bytes{};
    }
    void peer_put(const Geometry& g, const Bytes& data, const std::string& name) {
        const fs::path in = dir.path() / "peer.in";
        write_file(in, data);
        if (g.peer == Peer::Decb) {
            ok(run_decb({g.decb_granules, "copy", "-2", "-b", in.string(), image.string() + "," + name}));
        } else {
            ok(run_imgtool({"put", "coco_jvc_rsdos", image.string(), in.string(), name}));
        }
    }
    // What the peer lists: its file names.
    std::vector<std::string> peer_names(Peer peer) {
        std::vector<std::string> names;
        if (peer == Peer::Imgtool) {
            long bytes_free = 0;
            for (const ImgtoolEntry& e : imgtool_dir(image, bytes_free)) names.push_back(e.name);
            return names;
        }
        const ImgtoolResult dir_run = run_decb({"dir", image.string() + ","});
        for (const std::string& line : lines_of(dir_run.output)) {
            if (line.size() > 12 && line[8] == ' ' && line.find("Directory of") == std::string::npos) {
                names.push_back(line.substr(0, line.find(' ')));
            }
        }
        return names;
    }
};

TEST_F(LongerTables, EveryGranuleOfTheTableIsListedReadWrittenErasedAndFormattedBothWays) {
    for (const Geometry& g : geometries()) {
        SCOPED_TRACE(g.what);
        fs::remove(image);
        g.make(image);
        const Bytes empty = read_file(image);
        EXPECT_EQ(listed_free(), g.free);

        // Ours, on every free granule; the peer reads it; the disk is full.
        const Bytes ours = test_pattern(g.free * GRANULE_BYTES - 100, g.granules);
        put(ours, "OURS.BIN");
        EXPECT_EQ(listed_free(), 0);
        EXPECT_NE(run_disk({"put", image.string(), (dir.path() / "in.bin").string(), "-n", "MORE.BIN"}).status, 0);
        EXPECT_EQ(get("OURS.BIN"), ours);
        if (g.peer != Peer::None) {
            EXPECT_EQ(peer_get(g.peer, "OURS.BIN"), ours);
        }
        // The OS-9 half stays kept, and nothing past the table is touched.
        const Bytes written = read_file(image);
        const long gat = (g.granules == 78 && g.peer == Peer::None ? 34 : 17) * TRACK_BYTES + 256;
        if (g.free != g.granules) {
            EXPECT_TRUE(std::all_of(&written[gat], &written[gat + 34], [](int b) { return b == 0; }));
        }
        EXPECT_TRUE(std::equal(&written[gat + g.granules], &written[gat + 256], &empty[gat + g.granules]));

        // Erased, every granule is free again.
        ASSERT_EQ(run_disk({"erase", image.string(), "OURS.BIN"}).status, 0);
        EXPECT_EQ(listed_free(), g.free);
        if (g.peer != Peer::None) {
            EXPECT_EQ(peer_names(g.peer), std::vector<std::string>{});
        }

        // The peer's file across the whole disk reads here as the peer reads it.
        if (g.peer != Peer::None) {
            const Bytes theirs = test_pattern((g.free - 2) * GRANULE_BYTES + 5, g.granules + 1);
            peer_put(g, theirs, "THEIRS.BIN");
            EXPECT_EQ(get("THEIRS.BIN"), theirs);
            EXPECT_EQ(listed_free(), 1);
        }

        // Formatted with the table's granules, the peer sees an empty disk.
        const int granules = g.free != g.granules ? 68 : g.granules;
        ASSERT_EQ(run_disk({"format", image.string(), "--granules", std::to_string(granules)}).status, 0);
        // (The two-sided image gets the header that says so.)
        EXPECT_EQ(fs::file_size(image), empty.size() + (g.peer == Peer::None ? 2 : 0));
        EXPECT_EQ(listed_free(), granules);
        if (g.peer != Peer::None) {
            EXPECT_EQ(peer_names(g.peer), std::vector<std::string>{});
        }
    }
}

// 72 files fill the directory sectors Disk BASIC searches; the 73rd is
// refused, and decb lists and reads all 72.
TEST_F(LongerTables, SeventyTwoFilesFillTheDirectory) {
    decb_dskini({"-4"})(image);
    for (int i = 0; i < 72; ++i) put(test_pattern(10 + i, i), "F" + std::to_string(i) + ".BIN");
    const Bytes full = read_file(image);
    write_file(dir.path() / "in.bin", Bytes(1, 1));
    const DiskRun refused = run_disk({"put", image.string(), (dir.path() / "in.bin").string(), "-n", "F72.BIN"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find(": F72.BIN: directory full: a Disk BASIC disk holds 72 files"), std::string::npos)
        << refused.err;
    EXPECT_EQ(read_file(image), full);
    EXPECT_EQ(peer_names(Peer::Decb).size(), 72u);
    EXPECT_EQ(decb_get(image, "F71.BIN", dir.path()), test_pattern(10 + 71, 71));
}

}  // namespace
}  // namespace vk::test
