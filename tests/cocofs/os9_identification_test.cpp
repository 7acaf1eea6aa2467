// The OS-9 identification sector: taken for one only when its disk
// descriptor holds together, never for a formatted Disk BASIC sector, zeros
// or a file's data.
#include "cocofs/os9_identification.h"

#include <gtest/gtest.h>

#include "support/coco_disk.h"

namespace vk::test {
namespace {

struct Descriptor {
    long total = 630;
    int track_sectors = 18;
    int map_bytes = 79;
    int cluster = 1;
    long root = 2;
    int sectors_per_track = 18;
};

SectorBuffer identification(const Descriptor& d) {
    SectorBuffer sector{};
    const auto put = [&sector](int offset, int bytes, long value) {
        for (int i = bytes - 1; i >= 0; --i, value >>= 8)
            sector[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value & 0xFF);
    };
    put(0, 3, d.total);
    put(3, 1, d.track_sectors);
    put(4, 2, d.map_bytes);
    put(6, 2, d.cluster);
    put(8, 3, d.root);
    put(17, 2, d.sectors_per_track);
    return sector;
}

SectorBuffer filled(std::uint8_t value) {
    SectorBuffer sector;
    sector.fill(value);
    return sector;
}

TEST(Os9Identification, OnlyADescriptorThatHoldsTogether) {
    // A machine-language file's first sector: its preamble (0x00, length,
    // load address) then code, which reads as a total of 630 sectors.
    SectorBuffer machine_language = filled(0x12);
    const std::uint8_t preamble[] = {0x00, 0x02, 0x76, 0x0E, 0x00, 0x8E, 0x04, 0x00, 0xBD, 0xA9, 0x28};
    std::copy(std::begin(preamble), std::end(preamble), machine_language.begin());
    const SectorBuffer basic_program = [] {
        const Bytes image = read_file(std::filesystem::path(VESKAROT_SOURCE_DIR) / "tests/fixtures/SAMPLE.DSK");
        const int granule = dir_entry_of(image, 3, 0)[13];
        SectorBuffer sector;
        std::copy_n(image.begin() + coco_offset(granule / 2 + (granule > 33), granule % 2 * 9 + 1), 256,
                    sector.begin());
        return sector;
    }();
    const struct {
        const char* what;
        SectorBuffer sector;
        bool os9;
    } cases[] = {
        {"35 tracks, one side", identification({}), true},
        {"80 tracks, two sides", identification({.total = 2880, .map_bytes = 360, .root = 3}), true},
        {"two sectors a cluster", identification({.total = 1440, .map_bytes = 90, .cluster = 2}), true},
        {"formatted by Disk BASIC", filled(0xFF), false},
        {"zeros", filled(0x00), false},
        {"a tokenised BASIC program", basic_program, false},
        {"a machine-language file", machine_language, false},
        {"a bitmap too short for the sectors", identification({.map_bytes = 78}), false},
        {"a bitmap of more sectors than they need", identification({.map_bytes = 300}), false},
        {"a cluster of three sectors", identification({.map_bytes = 27, .cluster = 3}), false},
        {"the root inside the bitmap", identification({.root = 1}), false},
        {"the root past the end", identification({.root = 630}), false},
        {"more sectors than a diskette has", identification({.total = 20000, .map_bytes = 2500, .root = 11}), false},
        {"no sectors per track", identification({.sectors_per_track = 0}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(os9_identification_sector(c.sector), c.os9) << c.what;
}

}  // namespace
}  // namespace vk::test
