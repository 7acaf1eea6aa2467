#include <string_view>

#include "basic/basic_program.h"
#include "cocofs/ascii_flag.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"
#include "viewprint/dump_line.h"

namespace vk {

namespace {

// Text with CR as its line end; an LF after a CR belongs to that line end.
void print_coco_text(const ByteVector& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
        text += c == '\r' ? '\n' : c;
    }
    *disk_out << text;
}

void dump_write(std::string_view text) { *disk_out << text; }

void dump_end_line() { *disk_out << dump_closing_text() << '\n'; }

const DumpOutput command_dump_output{": ", dump_write, dump_end_line};

}  // namespace

int list_command(const CommandArgs& args) {
    const std::string& name = args.words[1];
    disk_subject.file = name;
    const ByteVector bytes = read_coco_bytes(name);
    const bool ascii_entry = find_coco_file(name) && coco_disk().dir.entry_scratch.ascii_flag == ASCII_FLAG_TEXT;
    if (!ascii_entry && looks_tokenised_basic(bytes)) {
        const auto listing = list_basic_program(bytes);
        if (!listing) refuse(name, "damaged BASIC program");
        *disk_out << *listing;
    } else if (ascii_entry || looks_like_text(bytes)) {
        print_coco_text(bytes);
    } else {
        refuse(name, "not a BASIC program or text");
    }
    return DISK_OK_STATUS;
}

int dump_command(const CommandArgs& args) {
    disk_subject.file = args.words[1];
    const ByteVector bytes = read_coco_bytes(args.words[1]);
    dump_line_reset();
    for (const std::uint8_t b : bytes) dump_add_byte(command_dump_output, b);
    if (dump_line.dump_count > 0) dump_end_line();
    return DISK_OK_STATUS;
}

}  // namespace vk
