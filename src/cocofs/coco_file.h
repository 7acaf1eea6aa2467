// Sequential COCO files through four handle slots. Reading loads a whole
// granule at a time; writing collects a whole granule before writing it.
// A file being written has its directory entry from the moment it is opened;
// close completes the granule table and the entry's byte count. Failures end
// the operation; the calls return only on success.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_sectors.h"

namespace vk {

constexpr int MAX_COCO_FILES = 4;
constexpr int COCO_READ_MODE = -1;  // coco_open's type for reading

// An open file holds its disk: every transfer of the file goes to that disk's
// drive, whatever disk the program's settings name meanwhile.
struct CocoFile {
    std::shared_ptr<CocoDisk> disk;
    int mode = 0;                  // COCO_READ_MODE, or the CocoFileType being written
    int dir_sector = 0;            // 3-18: sector of the directory entry
    int entry_index = 0;           // 0-7 within that sector
    int buffer_index = 0;          // next byte to read or write
    int buffer_limit = 0;          // GRANULE_SIZE
    int granule = 0;               // reading: the next to load; writing: the file's last so far
    int last_granule_sectors = 0;  // reading: sectors used in the last granule
    int last_sector_bytes = 0;     // reading: the entry's byte count
    long position = 0;             // bytes read or written so far
    long size = 0;                 // reading: the file size
    std::uint8_t ascii_flag = 0;   // writing: the flag the entry gets at close
    // Writing: the name the file was opened with. A replacement (final_name
    // not empty) takes the name final_name at close, once the old file of
    // that name is deleted.
    std::string written_name;
    std::string final_name;
    std::array<std::uint8_t, GRANULE_SIZE> buffer{};
};

// Empty slots hold nothing.
extern std::array<std::unique_ptr<CocoFile>, MAX_COCO_FILES> coco_files;

// Opens the file name ("NAME.EXT" or "NAME/EXT", any case) on disk and returns its
// slot 0-3. type COCO_READ_MODE opens an existing file for reading (a
// damaged file ends the operation with a message naming it); 0-3 replaces
// any file of that name by a new one of that CocoFileType, on a Disk BASIC
// diskette only: the old file goes first, and the new one takes the first
// free directory slot and the lowest free granules (the operation's journal
// gives the old file back whole should the new one not be finished).
int coco_open(std::string_view file_name, int type, CocoDisk& disk = coco_disk());
// The next byte (0-255), or -1 once the whole file has been read.
int coco_read_byte(int slot);
// Makes the file being written in slot a replacement of final_name: at
// close, once it is complete, any file of that name is deleted and this one
// takes its name.
void coco_replace_at_close(int slot, std::string_view final_name);
// Stores up to count bytes and returns how many; fewer only at the end.
int coco_read_block(int slot, std::uint8_t* destination, int count);
int coco_write_byte(int slot, int byte);
int coco_write_block(int slot, const std::uint8_t* source, int count);
// The ASCII flag a file being written gets at close, in place of the one
// its type gave it at open.
void coco_set_ascii_flag(int slot, std::uint8_t flag);
// Finishes a file being written (a replacement takes its name now), then
// frees the slot. A slot that is not
// open, or a number outside 0-3, is ignored.
void coco_close(int slot);
// Frees every slot without writing anything (the error recovery).
void coco_release_all();

// Empties the slots and forgets the program's disk with its granule table
// and directory buffers (tests, and the program's start).
void reset_cocofs_state();

}  // namespace vk
