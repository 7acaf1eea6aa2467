#include "browser/dir_store.h"

#include <algorithm>
#include <memory>
#include <new>

#include "browser/main_screen.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "ui/zones.h"

namespace vk {

DirStoreState dir_store;

namespace {

std::unique_ptr<DirRecord[]> store_block;
unsigned capacity = 0;

}  // namespace

void store_open() {
    if (dir_store.store_is_open) store_close();
    const unsigned records = static_cast<unsigned>(settings.store_bytes / DIR_RECORD_BYTES);
    store_block.reset(new (std::nothrow) DirRecord[records > 0 ? records : 1]);
    if (!store_block) raise_program_error(PH_ALLOCATING, PE_NO_MEMORY);
    capacity = records;
    dir_store.files_loaded = 0;
    dir_store.list_cut_untold = false;
    dir_store.store_is_open = true;
}

void store_close() {
    store_block.reset();
    capacity = 0;
    dir_store.files_loaded = 0;
    dir_store.store_is_open = false;
}

void store_read(unsigned index) {
    if (index >= 1 && index <= capacity) dir_store.work_record = store_block[index - 1];
}

void store_write(unsigned index) {
    if (index >= 1 && index <= capacity) store_block[index - 1] = dir_store.work_record;
}

unsigned store_capacity() { return capacity; }

void store_remove(unsigned index) {
    if (index < 1 || index > dir_store.files_loaded || index > capacity) return;
    DirRecord* const block = store_block.get();
    std::copy(block + index, block + dir_store.files_loaded, block + index - 1);
    --dir_store.files_loaded;
}

bool store_append() {
    if (dir_store.files_loaded >= capacity) {
        // The list holds the first files of the directory only: the next
        // page drawn says so.
        dir_store.list_cut_untold = true;
        return false;
    }
    ++dir_store.files_loaded;
    store_write(dir_store.files_loaded);
    return true;
}

StoreLoad::StoreLoad() { store_open(); }

StoreLoad::~StoreLoad() {
    if (finished_) return;
    dir_store.files_loaded = 0;
    show_loaded();
}

void StoreLoad::finish(Side side) {
    show_loaded();
    dir_store.loaded_side = side;
    finished_ = true;
}

void reset_store_state() {
    store_close();
    dir_store = {};
}

}  // namespace vk
