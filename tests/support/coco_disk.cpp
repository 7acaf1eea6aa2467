#include "support/coco_disk.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_operation.h"
#include "platform/disk/drives.h"
#include "settings/globals.h"

namespace vk::test {

namespace fs = std::filesystem;

Bytes blank_coco_image() { return Bytes(COCO_IMAGE_BYTES, 0xFF); }

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void CocoDiskTest::SetUp() {
    host::reset_diskette_services();
    reset_diskette_parameters();
    prepare_coco_parameters();
    reset_error_state();
    reset_cocofs_state();
    image = dir.path() / "coco.dsk";
    host::reset_drives(dir.path());
    host::mount_drive(1, image);
    settings.coco_drive = 1;
    fail_when(nullptr);
}

void CocoDiskTest::TearDown() {
    coco_release_all();
    host::reset_diskette_services();
}

void CocoDiskTest::write_image(const Bytes& bytes) const {
    write_file(image, bytes);
    host::end_disk_operation();
}

void CocoDiskTest::make_read_only() const {
    ::chmod(image.c_str(), 0444);
    host::end_disk_operation();
}

void CocoDiskTest::fail_when(std::function<int(const host::DiskCall&)> fail) {
    calls.clear();
    vectors_seen.clear();
    host::set_disk_fault_hook([this, fail](const host::DiskCall& call) {
        calls.push_back(call);
        vectors_seen.push_back(host::dos_get_vector_1e());
        return fail ? fail(call) : 0;
    });
}

int CocoDiskTest::count(host::DiskOp op) const {
    int n = 0;
    for (const host::DiskCall& call : calls) n += call.op == op ? 1 : 0;
    return n;
}

Bytes test_pattern(long size, int seed) {
    Bytes data(static_cast<std::size_t>(size));
    for (long i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 31 + seed + i / 256);
    return data;
}

void write_coco_file(const std::string& name, const Bytes& data, int type) {
    const int slot = coco_open(name, type);
    EXPECT_EQ(coco_write_block(slot, data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
    coco_close(slot);
}

Bytes read_coco_file(const std::string& name) {
    const int slot = coco_open(name, COCO_READ_MODE);
    Bytes data;
    Bytes block(23040);
    for (int got; (got = coco_read_block(slot, block.data(), 23040)) > 0;) {
        data.insert(data.end(), block.begin(), block.begin() + got);
    }
    EXPECT_EQ(coco_read_byte(slot), -1);
    coco_close(slot);
    return data;
}

void expect_empty_coco_disk() {
    EXPECT_EQ(count_free_granules(), 68);
    CocoName name;
    CocoExtension ext;
    normalize_coco_name("ANY.BAS", name);
    normalize_coco_extension("ANY.BAS", ext);
    EXPECT_FALSE(find_coco_entry(name, ext));
    EXPECT_EQ(coco_disk().dir.directory_sector[0], ENTRY_NEVER_USED);
}

ErrorState expect_abort(const std::function<void()>& action) {
    try {
        action();
    } catch (const AbortToMenu& abort) {
        EXPECT_EQ(abort.code, error_state.error_code);
        return error_state;
    }
    ADD_FAILURE() << "the operation was not ended";
    return error_state;
}

const std::uint8_t* gat_of(const Bytes& image) { return image.data() + coco_offset(17, 2); }

std::uint8_t* gat_of(Bytes& image) { return image.data() + coco_offset(17, 2); }

void put_dir_entry(Bytes& image, int sector, int index, const char* name_ext, int type, int first_granule,
                   int last_sector_bytes) {
    std::uint8_t* entry = image.data() + coco_offset(17, sector) + 32 * index;
    std::fill_n(entry, 32, 0);
    std::copy_n(name_ext, 11, entry);
    entry[11] = static_cast<std::uint8_t>(type);
    entry[12] = type == 3 ? 0xFF : 0x00;
    entry[13] = static_cast<std::uint8_t>(first_granule);
    entry[14] = static_cast<std::uint8_t>(last_sector_bytes >> 8);
    entry[15] = static_cast<std::uint8_t>(last_sector_bytes);
}

int stored_last_bytes(const std::uint8_t* entry) { return entry[14] << 8 | entry[15]; }

const std::uint8_t* dir_entry_of(const Bytes& image, int sector, int index) {
    return image.data() + coco_offset(17, sector) + 32 * index;
}

}  // namespace vk::test
