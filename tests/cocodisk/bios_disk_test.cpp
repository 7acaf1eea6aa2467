#include <gtest/gtest.h>

#include <filesystem>

#include "cocodisk/diskette_parameters.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/drives.h"
#include "platform/disk/parameter_table_offsets.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

using host::DiskOp;

// The bytes of a sector in a test image: its track, head and sector, then a
// pattern that differs from sector to sector.
Bytes pattern_sector(int track, int head, int sector) {
    Bytes bytes(256);
    bytes[0] = static_cast<std::uint8_t>(track);
    bytes[1] = static_cast<std::uint8_t>(head);
    bytes[2] = static_cast<std::uint8_t>(sector);
    for (int i = 3; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + track * 13 + head * 101 + sector);
    return bytes;
}

// A JVC image with the given header, tracks and sides, 18 sectors from 1.
Bytes pattern_image(const Bytes& header, int tracks, int sides) {
    Bytes image = header;
    for (int t = 0; t < tracks; ++t) {
        for (int h = 0; h < sides; ++h) {
            for (int s = 1; s <= 18; ++s) {
                const Bytes sector = pattern_sector(t, h, s);
                image.insert(image.end(), sector.begin(), sector.end());
            }
        }
    }
    return image;
}

class BiosDisk : public CocoDiskTest {
protected:
    int read(int head, int track, int sector, Bytes& out) {
        out.assign(256, 0);
        return host::bios_disk_read(1, head, track, sector, out.data());
    }
    int write(int head, int track, int sector, const Bytes& in) {
        return host::bios_disk_write(1, head, track, sector, in.data());
    }
};

TEST_F(BiosDisk, SystemTableIsThePcTableForNineSectorsOf512Bytes) {
    const host::DisketteParameterTable pc = {0xDF, 0x02, 0x25, 0x02, 0x09, 0x2A, 0xFF, 0x50, 0xF6, 0x0F, 0x02};
    host::reset_diskette_services();
    EXPECT_EQ(host::system_parameter_table(), pc);
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
    host::dos_set_vector_1e(diskette_parameters.coco_table.data());
    EXPECT_EQ(host::dos_get_vector_1e(), diskette_parameters.coco_table.data());
    host::reset_diskette_services();
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

struct LayoutCase {
    const char* what;
    Bytes header;
    int tracks;
    int sides;
};

TEST_F(BiosDisk, SectorsLieWhereTheLayoutPutsThem) {
    const LayoutCase cases[] = {
        {"headerless 35 tracks", {}, 35, 1},
        {"headerless 40 tracks", {}, 40, 1},
        {"headerless 80 tracks", {}, 80, 1},
        {"one-byte header", {18}, 35, 1},
        {"five-byte header", {18, 1, 1, 1, 0}, 35, 1},
        {"double-sided 40 tracks", {18, 2}, 40, 2},
        {"double-sided 80 tracks", {18, 2, 1, 1}, 80, 2},
    };
    install_coco_parameters();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes original = pattern_image(c.header, c.tracks, c.sides);
        write_image(original);
        struct Place {
            int head, track, sector;
        };
        const Place places[] = {
            {0, 0, 1}, {0, 0, 18}, {0, 17, 2}, {0, 34, 10}, {c.sides - 1, c.tracks - 1, 18}, {c.sides - 1, 1, 5}};
        for (const Place& p : places) {
            Bytes got;
            ASSERT_EQ(read(p.head, p.track, p.sector, got), 0);
            EXPECT_EQ(got, pattern_sector(p.track, p.head, p.sector));
        }
        Bytes got;
        EXPECT_EQ(read(0, c.tracks, 1, got), host::DISK_SECTOR_NOT_FOUND);
        EXPECT_EQ(read(c.sides, 0, 1, got), host::DISK_SECTOR_NOT_FOUND);

        // A written sector changes exactly its 256 bytes.
        const Bytes fresh(256, 0xA5);
        const Place last = places[4];
        ASSERT_EQ(write(last.head, last.track, last.sector, fresh), 0);
        Bytes expected = original;
        const long offset =
            static_cast<long>(c.header.size()) + ((last.track * c.sides + last.head) * 18L + last.sector - 1) * 256;
        std::copy(fresh.begin(), fresh.end(), expected.begin() + offset);
        EXPECT_EQ(image_bytes(), expected);
    }
    restore_diskette_parameters();
}

TEST_F(BiosDisk, ReadingAndWritingBackEverySectorKeepsTheImage) {
    const Bytes original = pattern_image({18, 2, 1, 1, 0, 0x42}, 40, 2);
    write_image(original);
    install_coco_parameters();
    for (int t = 0; t < 40; ++t) {
        for (int h = 0; h < 2; ++h) {
            for (int s = 1; s <= 18; ++s) {
                Bytes sector;
                ASSERT_EQ(read(h, t, s, sector), 0);
                ASSERT_EQ(write(h, t, s, sector), 0);
            }
        }
    }
    restore_diskette_parameters();
    EXPECT_EQ(image_bytes(), original);
}

TEST_F(BiosDisk, FirstSectorNumberComesFromTheHeader) {
    write_image(pattern_image({18, 1, 1, 0}, 35, 1));
    install_coco_parameters();
    Bytes got;
    ASSERT_EQ(read(0, 3, 0, got), 0);
    EXPECT_EQ(got, pattern_sector(3, 0, 1));  // the first sector of the track
    EXPECT_EQ(read(0, 3, 18, got), host::DISK_SECTOR_NOT_FOUND);
    restore_diskette_parameters();
}

TEST_F(BiosDisk, StatusesOfDrivesAndImagesThatCannotServe) {
    Bytes sector(256, 0);
    install_coco_parameters();
    // Drive B: holds an image path that does not exist yet.
    EXPECT_EQ(read(0, 0, 1, sector), host::DISK_TIMEOUT);
    EXPECT_EQ(write(0, 0, 1, sector), host::DISK_TIMEOUT);
    EXPECT_FALSE(std::filesystem::exists(image));
    // C: is empty, A: a directory.
    EXPECT_EQ(host::bios_disk_read(2, 0, 0, 1, sector.data()), host::DISK_TIMEOUT);
    EXPECT_EQ(host::bios_disk_write(2, 0, 0, 1, sector.data()), host::DISK_TIMEOUT);
    EXPECT_EQ(host::bios_disk_read(0, 0, 0, 1, sector.data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(host::bios_disk_write(0, 0, 0, 1, sector.data()), host::DISK_SECTOR_NOT_FOUND);

    write_blank_image();
    EXPECT_EQ(read(0, 35, 1, sector), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(read(1, 0, 1, sector), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(read(0, 0, 0, sector), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(read(0, 0, 19, sector), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(write(0, 35, 1, sector), host::DISK_SECTOR_NOT_FOUND);

    // Under the system's table (512-byte sectors) no COCO sector is found.
    restore_diskette_parameters();
    EXPECT_EQ(read(0, 0, 1, sector), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(write(0, 0, 1, sector), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(image_bytes(), blank_coco_image());
}

TEST_F(BiosDisk, ReadOnlyImageIsWriteProtectedButReads) {
    Bytes original = blank_coco_image();
    original[coco_offset(5, 3)] = 0x12;
    write_image(original);
    make_read_only();
    install_coco_parameters();
    Bytes sector;
    ASSERT_EQ(read(0, 5, 3, sector), 0);
    EXPECT_EQ(sector[0], 0x12);
    EXPECT_EQ(write(0, 5, 3, Bytes(256, 0)), host::DISK_WRITE_PROTECTED);
    EXPECT_EQ(write(0, 99, 3, Bytes(256, 0)), host::DISK_WRITE_PROTECTED);
    std::uint8_t fields[18 * 4] = {};
    EXPECT_EQ(host::bios_disk_format(1, 0, 0, fields), host::DISK_WRITE_PROTECTED);
    restore_diskette_parameters();
    EXPECT_EQ(image_bytes(), original);
}

TEST_F(BiosDisk, HostErrorIsControllerFailure) {
    std::filesystem::create_directory(image);  // mounted as an image, now a directory
    install_coco_parameters();
    Bytes sector;
    EXPECT_EQ(read(0, 0, 1, sector), host::DISK_CONTROLLER_FAILURE);
    EXPECT_EQ(write(0, 0, 1, sector), host::DISK_CONTROLLER_FAILURE);
    restore_diskette_parameters();
}

TEST_F(BiosDisk, WritesReachTheFileAndChangesBehindOurBackAreSeen) {
    write_blank_image();
    install_coco_parameters();
    ASSERT_EQ(write(0, 2, 4, Bytes(256, 0x33)), 0);
    EXPECT_EQ(image_bytes()[coco_offset(2, 4)], 0x33);

    // Another diskette in the drive: the next read sees it.
    Bytes other = blank_coco_image();
    other[coco_offset(2, 4)] = 0x77;
    write_image(other);
    Bytes sector;
    ASSERT_EQ(read(0, 2, 4, sector), 0);
    EXPECT_EQ(sector[0], 0x77);
    restore_diskette_parameters();
}

// Address fields of a COCO track in numerical order.
Bytes coco_fields(int track) {
    Bytes fields;
    for (int s = 1; s <= 18; ++s)
        fields.insert(fields.end(), {static_cast<std::uint8_t>(track), 0, static_cast<std::uint8_t>(s), 1});
    return fields;
}

TEST_F(BiosDisk, FormattingTrackZeroOfAMissingImageCreatesIt) {
    host::DisketteParameterTable table = diskette_parameters.coco_table;
    table[host::PARAMETER_FILL_BYTE] = 0xE5;  // the fill byte in force decides the track's bytes
    host::dos_set_vector_1e(table.data());
    EXPECT_EQ(host::bios_disk_format(1, 0, 1, coco_fields(1).data()), host::DISK_TIMEOUT);
    EXPECT_FALSE(std::filesystem::exists(image));
    ASSERT_EQ(host::bios_disk_format(1, 0, 0, coco_fields(0).data()), 0);
    // The image is made 35 tracks long; only the formatted track is written,
    // the others are left to their own format calls (each byte of a new
    // image is written once).
    Bytes expected(COCO_IMAGE_BYTES, 0x00);
    std::fill(expected.begin(), expected.begin() + 18 * 256, 0xE5);
    EXPECT_EQ(image_bytes(), expected);

    // Formatting another track writes just its sectors, the header kept.
    Bytes headered = pattern_image({18, 1, 1, 1}, 35, 1);
    write_image(headered);
    ASSERT_EQ(host::bios_disk_format(1, 0, 7, coco_fields(7).data()), 0);
    std::fill(headered.begin() + 4 + coco_offset(7, 1), headered.begin() + 4 + coco_offset(8, 1), 0xE5);
    EXPECT_EQ(image_bytes(), headered);
    restore_diskette_parameters();
}

TEST_F(BiosDisk, FormatRefusesFieldsAndTablesTheImageCannotHold) {
    write_blank_image();
    install_coco_parameters();
    Bytes wrong_track = coco_fields(3);
    wrong_track[4 * 5] = 4;
    Bytes wrong_size = coco_fields(3);
    wrong_size[4 * 5 + 3] = 2;
    Bytes wrong_sector = coco_fields(3);
    wrong_sector[4 * 5 + 2] = 19;
    EXPECT_EQ(host::bios_disk_format(1, 0, 3, wrong_track.data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(host::bios_disk_format(1, 0, 3, wrong_size.data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(host::bios_disk_format(1, 0, 3, wrong_sector.data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(host::bios_disk_format(1, 0, 35, coco_fields(35).data()), host::DISK_SECTOR_NOT_FOUND);
    restore_diskette_parameters();
    EXPECT_EQ(host::bios_disk_format(1, 0, 3, coco_fields(3).data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(host::bios_disk_format(2, 0, 0, coco_fields(0).data()), host::DISK_TIMEOUT);
    EXPECT_EQ(host::bios_disk_format(0, 0, 0, coco_fields(0).data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(image_bytes(), blank_coco_image());
}

TEST_F(BiosDisk, FaultHookFailsCallsBeforeTheyTouchTheImageAndEveryCallCounts) {
    write_blank_image();
    install_coco_parameters();
    host::reset_disk_call_count();
    fail_when([](const host::DiskCall& call) {
        return call.op == DiskOp::Write && call.track == 4 ? host::DISK_BAD_CRC : 0;
    });
    EXPECT_EQ(write(0, 4, 1, Bytes(256, 0)), host::DISK_BAD_CRC);
    EXPECT_EQ(write(0, 5, 1, Bytes(256, 0)), 0);
    EXPECT_EQ(host::bios_disk_reset(1), 0);
    Bytes sector;
    EXPECT_EQ(read(0, 4, 1, sector), 0);
    EXPECT_EQ(sector, Bytes(256, 0xFF));
    EXPECT_EQ(host::disk_call_count(), 4);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, DiskOp::Write);
    EXPECT_EQ(calls[0].drive, 1);
    EXPECT_EQ(calls[0].track, 4);
    EXPECT_EQ(calls[0].sector, 1);
    EXPECT_EQ(calls[2].op, DiskOp::Reset);
    restore_diskette_parameters();
}

}  // namespace
}  // namespace vk::test
