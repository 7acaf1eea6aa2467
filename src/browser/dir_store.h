// The directory entry store: the loaded directory of one side, as fixed-size
// 32-byte records numbered from 1, and the work record every read and write
// goes through.
#pragma once

#include <cstdint>

#include "cocofs/coco_record.h"

namespace vk {

enum class Side { COCO, MSDOS };

// An MS-DOS entry as the directory search returns it.
struct MsdosRecord {
    char dos_name[14];  // NAME.EXT, NUL-terminated
    std::uint8_t attributes;
    std::uint8_t unused_pad;
    std::uint16_t dos_time;
    std::uint16_t dos_date;
    std::int32_t size;
    std::uint8_t unused[8];
};

// Which variant a record holds is told by dir_store.loaded_side, never by the record.
union DirRecord {
    CocoRecord coco;
    MsdosRecord msdos;
    std::uint8_t bytes[32];
};
static_assert(sizeof(CocoRecord) == 32 && sizeof(MsdosRecord) == 32 && sizeof(DirRecord) == 32);

constexpr int DIR_RECORD_BYTES = 32;

// The store of directory records: how many are loaded, from which side,
// whether it is open, and the record at hand.
struct DirStoreState {
    unsigned files_loaded = 0;
    Side loaded_side = Side::COCO;
    bool store_is_open = false;
    DirRecord work_record{};
    // The last load (of either side) filled the store with files still to come; the
    // browser says so once, on the message line.
    bool list_cut_untold = false;
};

extern DirStoreState dir_store;

void store_open();
void store_close();
void store_read(unsigned index);   // 1 <= index <= dir_store.files_loaded
void store_write(unsigned index);  // 1 <= index <= capacity; beyond it nothing
// Records the store can hold (settings.files_max once open).
unsigned store_capacity();
// Removes record index (1 <= index <= dir_store.files_loaded): the records after it
// move down one place, in one block move.
void store_remove(unsigned index);
// Stores dir_store.work_record as record dir_store.files_loaded + 1 and counts it; returns false
// (and stores nothing) when the store is full.
bool store_append();

// One load of the store from a directory. The constructor opens the store
// empty; finish marks the records as side's. A load left before finish (a
// failure ends it through abort_to_menu) empties the store again, so that no
// part of a directory is ever taken for a whole one, nor records of one side
// for the other's.
class StoreLoad {
public:
    StoreLoad();
    ~StoreLoad();
    StoreLoad(const StoreLoad&) = delete;
    StoreLoad& operator=(const StoreLoad&) = delete;
    void finish(Side side);

private:
    bool finished_ = false;
};

void reset_store_state();

}  // namespace vk
