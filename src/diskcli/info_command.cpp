#include <cstdio>
#include <string>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_chain.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "diskcli/loadm_segments.h"

namespace vk {

namespace {

std::string hex_bytes(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    char byte[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += byte;
    }
    return text;
}

void show_segments(const ByteVector& bytes) {
    const LoadmImage image = read_loadm_segments(bytes);
    char line[80];
    for (const LoadmSegment& segment : image.segments) {
        std::snprintf(line, sizeof line, "segment  load $%04X to $%04X, %u bytes", segment.load,
                      static_cast<unsigned>((segment.load + segment.length - (segment.length > 0 ? 1 : 0)) & 0xFFFF),
                      static_cast<unsigned>(segment.length));
        *disk_out << line << '\n';
    }
    if (image.exec) {
        std::snprintf(line, sizeof line, "exec     $%04X", *image.exec);
        *disk_out << line << '\n';
    }
    if (!image.problem.empty()) *disk_out << "loadm    not a sound LOADM file: " << image.problem << '\n';
}

}  // namespace

int info_command(const CommandArgs& args) {
    const std::string& name = args.words[1];
    disk_subject.file = name;
    if (!find_coco_file(name)) refuse(name, "no such file");
    const CocoDirectoryState& coco_dir = coco_disk().dir;
    const CocoDirEntry entry = entry_at(coco_dir.directory_sector, coco_dir.found_index);
    const auto* raw = coco_dir.directory_sector.data() + coco_dir.found_index * DIR_ENTRY_BYTES;
    read_granule_table();
    const ChainWalk walk = walk_coco_chain(coco_disk().granule_table, entry.first_granule);
    std::uint16_t last_bytes = entry.last_sector_bytes;
    swap_word_bytes(&last_bytes);

    *disk_out << "entry    " << hex_bytes(raw, DIR_ENTRY_BYTES) << '\n';
    *disk_out << "type     " << int{entry.file_type} << " " << type_word(entry.file_type) << ", "
              << (entry.ascii_flag == 0 ? "binary" : "ASCII") << '\n';
    std::string chain;
    for (int i = 0; i < walk.granules; ++i) chain += (i == 0 ? "" : " ") + std::to_string(walk.chain[i]);
    char line[80];
    std::snprintf(line, sizeof line, "%s$%02X", walk.granules > 0 ? ", then " : "", walk.last_value);
    *disk_out << "granules " << chain << line << (chain_is_sound(walk) ? "" : " (damaged)") << '\n';
    *disk_out << "size     " << coco_file_size(walk, last_bytes) << " bytes (" << last_bytes
              << " in the last sector)\n";
    if (entry.file_type == COCO_MACHINE_LANGUAGE && entry.ascii_flag == 0 && chain_is_sound(walk)) {
        show_segments(read_coco_bytes(name));
    }
    return DISK_OK_STATUS;
}

}  // namespace vk
