// A COCO file as a listing holds it: its directory entry, its byte count
// in host order and its size as reading the file finds it.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

// A COCO directory entry as read from the diskette, its byte count in host
// order and its size computed at load in the first reserved bytes.
struct CocoRecord {
    char name[8];
    char ext[3];
    std::uint8_t file_type;
    std::uint8_t ascii_flag;
    std::uint8_t first_granule;
    std::uint16_t last_sector_bytes;
    std::int32_t size;
    std::uint8_t reserved[12];
};
static_assert(sizeof(CocoRecord) == 32);

// The file name of a COCO record as the user types it: the name without its
// trailing blanks and, when the extension is not blank, "." and the
// extension without its trailing blanks ("HELLO.BAS", "README").
std::string coco_file_name(const CocoRecord& record);

}  // namespace vk
