// VDK and DMK images behind the BIOS diskette services: recognised by what
// they hold, read and written sector by sector, formatted in their own
// format, and every status a diskette of that kind gives.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cocodisk/coco_format.h"
#include "cocodisk/diskette_parameters.h"
#include "cocodisk/sector_io.h"
#include "cocofs/coco_file.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/disk_image.h"
#include "platform/disk/dmk_track.h"
#include "platform/disk/drives.h"
#include "support/coco_disk.h"
#include "support/image_formats.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The first bytes of an image of that size, the rest 0x00.
Bytes start_of(std::initializer_list<std::uint8_t> bytes) {
    Bytes start(256, 0);
    std::copy(bytes.begin(), bytes.end(), start.begin());
    return start;
}

struct RecognitionCase {
    const char* what;
    std::uintmax_t file_size;
    Bytes start;
    const char* format;
};

TEST(DiskFormats, AnImageIsRecognisedByWhatItHoldsNotByItsName) {
    const std::uintmax_t coco = 35 * 18 * 256;
    Bytes dmk = start_of({0, 35, 0x00, 0x19, 0x10});
    dmk[16] = 0xAB;  // the first ID address mark at 0x00AB, double density
    dmk[17] = 0x80;
    Bytes dmk_outside = dmk;
    dmk_outside[17] = 0x99;  // 0x19AB lies beyond a track of 0x1900
    Bytes dmk_real_drive = dmk;
    dmk_real_drive[12] = 0x78;
    const RecognitionCase cases[] = {
        {"headerless", coco, Bytes(256, 0xFF), "JVC"},
        {"VDK signature", 12 + coco, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1}), "VDK"},
        {"VDK with a name", 20 + coco, start_of({'d', 'k', 20, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 8 << 3}), "VDK"},
        {"upper-case signature", 12 + coco, start_of({'D', 'K', 12, 0}), "JVC"},
        {"VDK header longer than the file", 100, start_of({'d', 'k', 200, 0}), "JVC"},
        {"VDK header too short", 12 + coco, start_of({'d', 'k', 4, 0}), "JVC"},
        {"JVC whose first file is a VDK image", coco, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1}), "JVC"},
        {"VDK with a partial sector", 12 + coco + 100, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1}), "JVC"},
        {"DMK", 16 + 35 * 0x1900, dmk, "DMK"},
        {"DMK unformatted", 16 + 35 * 0x1900, start_of({0, 35, 0x00, 0x19, 0x10}), "DMK"},
        {"DMK write-protected", 16 + 35 * 0x1900, start_of({0xFF, 35, 0x00, 0x19, 0x10}), "DMK"},
        {"DMK two sides", 16 + 2 * 40 * 0x1900, start_of({0, 40, 0x00, 0x19, 0x00}), "DMK"},
        {"DMK header, other file size", 16 + 34 * 0x1900, dmk, "JVC"},
        {"DMK mark outside the track", 16 + 35 * 0x1900, dmk_outside, "JVC"},
        {"DMK of a real drive", 16 + 35 * 0x1900, dmk_real_drive, "JVC"},
        {"DMK with a strange first byte", 16 + 35 * 0x1900, start_of({0x12, 35, 0x00, 0x19, 0x10}), "JVC"},
    };
    for (const RecognitionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(host::image_format_of(c.file_size, c.start).name, c.format);
    }
}

TEST(DiskFormats, NewImagesTakeTheFormatTheirNameAsksFor) {
    EXPECT_STREQ(host::image_format_for_new("a/b/new.dmk").name, "DMK");
    EXPECT_STREQ(host::image_format_for_new("NEW.DMK").name, "DMK");
    EXPECT_STREQ(host::image_format_for_new("new.vdk").name, "VDK");
    EXPECT_STREQ(host::image_format_for_new("new.dsk").name, "JVC");
    EXPECT_STREQ(host::image_format_for_new("new").name, "JVC");
    EXPECT_STREQ(host::image_format_for_new("dmk").name, "JVC");
}

TEST(DiskFormats, VdkHeaderGivesTheGeometry) {
    struct Case {
        const char* what;
        std::uintmax_t size;
        Bytes start;
        int status, header, tracks, sides;
        bool protect;
    };
    const std::uintmax_t track = 18 * 256;
    const Case cases[] = {
        {"35 tracks", 12 + 35 * track, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1}), 0, 12, 35, 1, false},
        {"name and longer header", 40 + 40 * 2 * track,
         start_of({'d', 'k', 40, 0, 0x10, 0x10, 'P', 0x25, 40, 2, 0, 5 << 3, 'N', 'A', 'M', 'E', '1'}), 0, 40, 40, 2,
         false},
        {"write-protected", 12 + 35 * track, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 1}), 0, 12, 35, 1,
         true},
        {"file shorter than its header says", 12 + 30 * track + 256,
         start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1}), 0, 12, 30, 1, false},
        {"compressed", 12 + 35 * track, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 1, 0, 1}), 4, 0, 0, 0, false},
        {"three sides", 12 + 35 * track, start_of({'d', 'k', 12, 0, 0x10, 0x10, 0, 0, 35, 3}), 4, 0, 0, 0, false},
        {"newer version only", 12 + 35 * track, start_of({'d', 'k', 12, 0, 0x20, 0x20, 0, 0, 35, 1}), 4, 0, 0, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ImageGeometry geometry;
        ASSERT_EQ(host::vdk_image_format.read_geometry(c.size, c.start, geometry), c.status);
        if (c.status != 0) continue;
        EXPECT_EQ(geometry.header_bytes, c.header);
        EXPECT_EQ(geometry.tracks, c.tracks);
        EXPECT_EQ(geometry.sides, c.sides);
        EXPECT_EQ(geometry.sectors_per_track, 18);
        EXPECT_EQ(geometry.write_protected, c.protect);
    }
}

TEST(DiskFormats, FloppyCrcIsTheControllersCrc16) {
    // An ID field and an empty data field as imgtool writes them.
    const Bytes id = {0xA1, 0xA1, 0xA1, 0xFE, 0, 0, 1, 1};
    EXPECT_EQ(host::floppy_crc(id), 0xFA0C);
    Bytes data = {0xA1, 0xA1, 0xA1, 0xFB};
    data.resize(4 + 256, 0xFF);
    EXPECT_EQ(host::floppy_crc(data), 0xFBE5);
    EXPECT_EQ(host::floppy_crc(Bytes{}), 0xFFFF);
}

// Drive B: holds an image of the kind under test.
class ImageKinds : public CocoDiskTest {
protected:
    void use(const ImageKindCase& kind) {
        image = dir.path() / (std::string("coco") + kind.extension);
        host::mount_drive(1, image);
    }
    int read(int track, int sector, Bytes& out) {
        out.assign(256, 0);
        return coco_read_sector(1, 0, track, sector, out.data());
    }
    int write(int track, int sector, const Bytes& in) { return coco_write_sector(1, 0, track, sector, in.data()); }
};

TEST_F(ImageKinds, EverySectorReadsAndWritesInPlace) {
    const Bytes sectors = test_pattern(COCO_IMAGE_BYTES, 3);
    for (const ImageKindCase& kind : IMAGE_KINDS) {
        SCOPED_TRACE(kind.name);
        use(kind);
        write_image(image_as(kind.kind, sectors));
        for (int track : {0, 17, 34}) {
            for (int sector = 1; sector <= 18; ++sector) {
                Bytes got;
                ASSERT_EQ(read(track, sector, got), 0);
                ASSERT_TRUE(std::equal(got.begin(), got.end(), sectors.begin() + coco_offset(track, sector)));
            }
        }
        Bytes got;
        EXPECT_EQ(read(35, 1, got), host::DISK_SECTOR_NOT_FOUND);
        EXPECT_EQ(read(0, 19, got), host::DISK_SECTOR_NOT_FOUND);

        // A written sector changes its 256 bytes and, in a DMK or an HFE,
        // its data field's CRC; every other byte of the image stays.
        const Bytes before = image_bytes();
        const Bytes fresh = test_pattern(256, 99);
        ASSERT_EQ(write(17, 9, fresh), 0);
        Bytes expected = sectors;
        std::copy(fresh.begin(), fresh.end(), expected.begin() + coco_offset(17, 9));
        EXPECT_EQ(sectors_of(kind.kind, image_bytes()), expected);
        const Bytes after = image_bytes();
        ASSERT_EQ(after.size(), before.size());
        long changed_outside = 0;
        const long data_at = kind.kind == ImageKind::Dmk   ? dmk_data_offset(after, 17, 9)
                             : kind.kind == ImageKind::Vdk ? 12 + coco_offset(17, 9)
                                                           : coco_offset(17, 9);
        const std::pair<long, long> field =
            kind.kind == ImageKind::Hfe ? hfe_data_span(after, 17, 9) : std::pair{data_at, data_at + 258};
        for (long i = 0; i < static_cast<long>(after.size()); ++i) {
            if (after[i] != before[i] && (i < field.first || i >= field.second)) ++changed_outside;
        }
        EXPECT_EQ(changed_outside, 0);
        ASSERT_EQ(read(17, 9, got), 0);
        EXPECT_EQ(got, fresh);
    }
}

TEST_F(ImageKinds, WriteProtectFlagOfTheHeaderRefusesWritesButReads) {
    const Bytes sectors = test_pattern(COCO_IMAGE_BYTES, 4);
    for (const ImageKindCase& kind : {IMAGE_KINDS[1], IMAGE_KINDS[2], IMAGE_KINDS[3]}) {
        SCOPED_TRACE(kind.name);
        use(kind);
        Bytes protected_image = image_as(kind.kind, sectors);
        if (kind.kind == ImageKind::Vdk) protected_image[10] = 0x01;
        if (kind.kind == ImageKind::Dmk) protected_image[0] = 0xFF;
        if (kind.kind == ImageKind::Hfe) protected_image[20] = 0x00;
        write_image(protected_image);
        Bytes got;
        ASSERT_EQ(read(3, 4, got), 0);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), sectors.begin() + coco_offset(3, 4)));
        EXPECT_EQ(write(3, 4, Bytes(256, 0)), host::DISK_WRITE_PROTECTED);
        EXPECT_EQ(format_coco_tracks(1, nullptr), host::DISK_WRITE_PROTECTED);
        EXPECT_EQ(image_bytes(), protected_image);
    }
}

TEST_F(ImageKinds, FormatKeepsTheFormatAndGeometryOfAnExistingImage) {
    // A 40-track VDK with a name, and a double-sided 40-track DMK of a
    // longer track: after our format, both keep their header.
    Bytes vdk = {'d', 'k', 16, 0, 0x10, 0x10, 'X', 1, 40, 1, 0, 4 << 3, 'D', 'I', 'S', 'K'};
    vdk.resize(16 + 40 * 18 * 256, 0x5A);
    Bytes dmk = {0, 40, 0x80, 0x19, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dmk.resize(16 + 2 * 40 * 0x1980, 0x00);
    const struct {
        const char* name;
        fs::path file;
        Bytes bytes;
        long header;
    } cases[] = {
        {"VDK", dir.path() / "old.vdk", vdk, 16},
        {"DMK", dir.path() / "old.dsk", dmk, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image = c.file;
        host::mount_drive(1, image);
        write_image(c.bytes);
        ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
        const Bytes after = image_bytes();
        ASSERT_EQ(after.size(), c.bytes.size());
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + c.header, c.bytes.begin()));
        reset_cocofs_state();
        expect_empty_coco_disk();
        Bytes got;
        ASSERT_EQ(read(34, 18, got), 0);
        EXPECT_EQ(got, Bytes(256, 0xFF));
    }
    // The tracks past 34 and the second side of the DMK are not formatted.
    host::DisketteParameterTable table = diskette_parameters.coco_table;
    host::dos_set_vector_1e(table.data());
    Bytes got(256);
    EXPECT_EQ(host::bios_disk_read(1, 1, 0, 1, got.data()), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(host::bios_disk_read(1, 0, 35, 1, got.data()), host::DISK_SECTOR_NOT_FOUND);
    restore_diskette_parameters();
}

TEST_F(ImageKinds, ANewImageIsMadeInTheFormatOfItsNameAndEmptyFilesToo) {
    for (const ImageKindCase& kind : IMAGE_KINDS) {
        for (bool empty_file : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (empty_file ? ", an empty file" : ", no file"));
            use(kind);
            fs::remove(image);
            if (empty_file) write_image({});
            ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
            const Bytes made = image_bytes();
            const Bytes start(made.begin(), made.begin() + 256);
            EXPECT_STREQ(host::image_format_of(made.size(), start).name, kind.name);
            EXPECT_EQ(sectors_of(kind.kind, made), blank_coco_image());
            reset_cocofs_state();
            expect_empty_coco_disk();
        }
    }
}

TEST_F(ImageKinds, FormattedDmkHoldsTheInterleaveOfOurFormat) {
    use(IMAGE_KINDS[2]);
    ASSERT_EQ(format_coco_tracks(1, nullptr), 0);
    const Bytes made = image_bytes();
    const std::vector<int> order(FORMAT_SECTOR_ORDER.begin(), FORMAT_SECTOR_ORDER.end());
    for (int track = 0; track < 35; ++track) {
        SCOPED_TRACE(track);
        EXPECT_EQ(dmk_sector_order(made, track), order);
    }
    // Each ID field names its own track, head 0 and 256-byte sectors; the
    // gaps are those of the COCO table (5 bytes of 0x4E after each data
    // field) and every data byte is its fill byte 0xFF.
    const long track_5 = 16 + 5 * 0x1900;
    for (int i = 0; i < 18; ++i) {
        const int pointer = made[track_5 + 2 * i] | made[track_5 + 2 * i + 1] << 8;
        ASSERT_NE(pointer & 0x8000, 0);
        const long id = track_5 + (pointer & 0x3FFF);
        EXPECT_EQ(Bytes(made.begin() + id - 3, made.begin() + id + 5),
                  (Bytes{0xA1, 0xA1, 0xA1, 0xFE, 5, 0, FORMAT_SECTOR_ORDER[i], 1}));
        const long data = dmk_data_offset(made, 5, FORMAT_SECTOR_ORDER[i]);
        EXPECT_EQ(Bytes(made.begin() + data, made.begin() + data + 256), Bytes(256, 0xFF));
        EXPECT_EQ(Bytes(made.begin() + data + 258, made.begin() + data + 263), Bytes(5, 0x4E));
    }
}

// A DMK sector whose fields are damaged, the CoCo's three attempts made.
TEST_F(ImageKinds, DamagedDmkFieldsGiveTheControllersStatuses) {
    use(IMAGE_KINDS[2]);
    const Bytes sectors = test_pattern(COCO_IMAGE_BYTES, 5);
    const Bytes good = image_as(ImageKind::Dmk, sectors);
    const long data = dmk_data_offset(good, 6, 7);
    const long track_6 = 16 + 6 * 0x1900;
    long id = 0;  // the ID address mark of sector 7
    for (int i = 0; i < 18; ++i) {
        const long at = track_6 + ((good[track_6 + 2 * i] | good[track_6 + 2 * i + 1] << 8) & 0x3FFF);
        if (good[at + 3] == 7) id = at;
    }
    ASSERT_GT(id, 0);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        int status;
    };
    const Case cases[] = {
        {"data CRC", [&](Bytes& b) { b[data + 256] ^= 0x01; }, host::DISK_BAD_CRC},
        {"a data byte", [&](Bytes& b) { b[data + 100] ^= 0x40; }, host::DISK_BAD_CRC},
        {"ID CRC", [&](Bytes& b) { b[id + 5] ^= 0x01; }, host::DISK_BAD_CRC},
        {"no data address mark", [&](Bytes& b) { b[data - 1] = 0x4E; }, host::DISK_ADDRESS_MARK_NOT_FOUND},
        {"ID names another sector", [&](Bytes& b) { b[id + 3] = 30; }, host::DISK_SECTOR_NOT_FOUND},
        {"ID of another size",
         [&](Bytes& b) {
             b[id + 4] = 2;
             const std::uint16_t crc = host::floppy_crc(Bytes(b.begin() + id - 3, b.begin() + id + 5));
             b[id + 5] = static_cast<std::uint8_t>(crc >> 8);
             b[id + 6] = static_cast<std::uint8_t>(crc);
         },
         host::DISK_SECTOR_NOT_FOUND},
        {"single-density mark",
         [&](Bytes& b) {
             for (int i = 0; i < 18; ++i) {
                 const long p = track_6 + 2 * i;
                 if (track_6 + ((b[p] | b[p + 1] << 8) & 0x3FFF) == id) b[p + 1] &= 0x7F;
             }
         },
         host::DISK_SECTOR_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = good;
        c.damage(damaged);
        write_image(damaged);
        fail_when(nullptr);
        Bytes got;
        EXPECT_EQ(read(6, 7, got), c.status);
        EXPECT_EQ(count(host::DiskOp::Read), 3);
        EXPECT_EQ(count(host::DiskOp::Reset), 3);
        // Its neighbours read as they were.
        ASSERT_EQ(read(6, 8, got), 0);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), sectors.begin() + coco_offset(6, 8)));
    }
    // Writing a sector with a bad data CRC makes it whole again.
    Bytes damaged = good;
    damaged[data + 256] ^= 0x01;
    write_image(damaged);
    ASSERT_EQ(write(6, 7, Bytes(256, 0x11)), 0);
    Bytes got;
    ASSERT_EQ(read(6, 7, got), 0);
    EXPECT_EQ(got, Bytes(256, 0x11));
}

TEST_F(ImageKinds, SingleDensityDmkIsRefused) {
    use(IMAGE_KINDS[2]);
    Bytes dmk = image_as(ImageKind::Dmk, blank_coco_image());
    dmk[4] |= 0x40;
    write_image(dmk);
    Bytes got;
    EXPECT_EQ(read(0, 1, got), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(format_coco_tracks(1, nullptr), host::DISK_SECTOR_NOT_FOUND);
    EXPECT_EQ(image_bytes(), dmk);
}

// None of these is opened, so none can keep the call waiting; each is a
// diskette that does not answer properly, and Format leaves it alone.
TEST_F(ImageKinds, FifoSocketDeviceAndDirectoryGiveAStatusAtOnce) {
    const fs::path fifo = dir.path() / "fifo.dsk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socket_path = dir.path() / "sock.dsk";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const fs::path later_directory = dir.path() / "later.dsk";
    for (const fs::path& path : {fifo, socket_path, fs::path("/dev/zero"), fs::path("/dev/null"), later_directory}) {
        SCOPED_TRACE(path.string());
        host::mount_drive(1, path);
        if (path == later_directory) fs::create_directory(path);  // made a directory after it was mounted
        Bytes got;
        EXPECT_EQ(read(0, 1, got), host::DISK_CONTROLLER_FAILURE);
        EXPECT_EQ(write(0, 1, Bytes(256, 0)), host::DISK_CONTROLLER_FAILURE);
        EXPECT_EQ(format_coco_tracks(1, nullptr), host::DISK_CONTROLLER_FAILURE);
    }
    ::close(sock);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_empty(later_directory));
}

}  // namespace
}  // namespace vk::test
