#include "browser/dir_store.h"

#include <algorithm>
#include <memory>
#include <new>

#include "browser/main_screen.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "ui/zones.h"

namespace vk {

unsigned files_loaded = 0;
Side loaded_side = Side::COCO;
bool store_is_open = false;
DirRecord work_record{};

namespace {

std::unique_ptr<DirRecord[]> store_block;
unsigned capacity = 0;

}  // namespace

void store_open() {
    if (store_is_open) store_close();
    const unsigned records = static_cast<unsigned>(settings.store_bytes / DIR_RECORD_BYTES);
    store_block.reset(new (std::nothrow) DirRecord[records > 0 ? records : 1]);
    if (!store_block) raise_error(ERROR_PROGRAM, PH_ALLOCATING, PE_NO_MEMORY);
    capacity = records;
    files_loaded = 0;
    store_is_open = true;
}

void store_close() {
    store_block.reset();
    capacity = 0;
    files_loaded = 0;
    store_is_open = false;
}

void store_read(unsigned index) {
    if (index >= 1 && index <= capacity) work_record = store_block[index - 1];
}

void store_write(unsigned index) {
    if (index >= 1 && index <= capacity) store_block[index - 1] = work_record;
}

unsigned store_capacity() { return capacity; }

void store_remove(unsigned index) {
    if (index < 1 || index > files_loaded || index > capacity) return;
    DirRecord* const block = store_block.get();
    std::copy(block + index, block + files_loaded, block + index - 1);
    --files_loaded;
}

bool store_append() {
    if (files_loaded >= capacity) return false;
    ++files_loaded;
    store_write(files_loaded);
    return true;
}

StoreLoad::StoreLoad() { store_open(); }

StoreLoad::~StoreLoad() {
    if (finished_) return;
    files_loaded = 0;
    show_loaded();
}

void StoreLoad::finish(Side side) {
    show_loaded();
    loaded_side = side;
    finished_ = true;
}

void reset_store_state() {
    store_close();
    loaded_side = Side::COCO;
    work_record = DirRecord{};
}

}  // namespace vk
