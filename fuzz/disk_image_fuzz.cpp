// Mounts any bytes as the COCO drive's diskette image, in the format the
// first byte chooses (image_format_choice.h), and runs the COCO file
// system over it: load the directory into the store, count the free
// granules, read every listed file to its end, delete one, write one and
// read it back. Every failure must end its step through abort_to_menu with a
// failure the message tables word; nothing may crash, hang or trip a
// sanitizer, no COCO slot or host file may stay open, and a file written
// without failure must read back as written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"
#include "fuzz_support.h"
#include "image_format_choice.h"
#include "platform/dos.h"
#include "platform/drives.h"

namespace {

using namespace vk;

constexpr int COCO_DRIVE = 1;  // B:
constexpr std::size_t MAX_WRITTEN = 2 * GRANULE_SIZE + 100;  // three granules

// The "NAME.EXT" text of a loaded record, as a caller would pass it.
std::string record_file_name(const CocoRecord& record) {
    std::string name(record.name, COCO_NAME_LENGTH);
    std::string ext(record.ext, COCO_EXT_LENGTH);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return name + "." + ext;
}

// The directory as the browser loads it into the store, with each file's
// size from its chain.
std::vector<std::string> listed_files() {
    load_coco_directory();
    if (loaded_side != Side::COCO || files_loaded > 128) __builtin_trap();
    std::vector<std::string> names;
    for (unsigned index = 1; index <= files_loaded; ++index) {
        store_read(index);
        const long size = work_record.coco.size;
        if (size < 0 || size > GRANULE_COUNT * static_cast<long>(GRANULE_SIZE)) __builtin_trap();
        names.push_back(record_file_name(work_record.coco));
    }
    return names;
}

std::vector<std::uint8_t> read_whole(const std::string& name) {
    const int slot = coco_open(name, COCO_READ_MODE);
    std::vector<std::uint8_t> data;
    std::uint8_t block[4096];
    for (int got; (got = coco_read_block(slot, block, sizeof block)) > 0;) {
        data.insert(data.end(), block, block + got);
        if (data.size() > GRANULE_COUNT * static_cast<std::size_t>(GRANULE_SIZE)) __builtin_trap();
    }
    if (coco_read_byte(slot) != -1) __builtin_trap();
    coco_close(slot);
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fresh_program_state();
    const auto image = fuzz::fuzz_directory() / "coco.dsk";
    const test::Bytes image_bytes = fuzz::image_in_chosen_format(data, size);
    fuzz::write_bytes(image, image_bytes.data(), image_bytes.size());
    host::mount_drive(COCO_DRIVE, image);
    coco_drive = COCO_DRIVE;
    store_bytes = 9999L * DIR_RECORD_BYTES;
    prepare_coco_parameters();

    std::vector<std::string> names;
    fuzz::run_step([&] { names = listed_files(); });
    fuzz::run_step([] {
        const int free = count_free_granules();
        if (free < 0 || free > GRANULE_COUNT) __builtin_trap();
    });
    for (const std::string& name : names) fuzz::run_step([&] { read_whole(name); });
    fuzz::run_step([&] { delete_coco_file(names.empty() ? std::string("ANY.BAS") : names.front()); });

    // A file of the input's own bytes, under a listed name when there is one.
    const std::string written_name = names.size() > 1 ? names[1] : std::string("FUZZ.BIN");
    const std::vector<std::uint8_t> contents(data, data + std::min(size, MAX_WRITTEN));
    const bool written = fuzz::run_step([&] {
        const int slot = coco_open(written_name, COCO_MACHINE_LANGUAGE);
        coco_write_block(slot, contents.data(), static_cast<int>(contents.size()));
        coco_close(slot);
    });
    if (written) {
        fuzz::run_step([&] {
            if (read_whole(written_name) != contents) __builtin_trap();
        });
    }

    if (coco_open_slot_count() != 0 || host::open_handle_count() != 0) __builtin_trap();
    return 0;
}
