// copy: COCO files from the disk of one image to another's, in one process.
// SRC (the run's own disk) is only read, as a reader reads it; DEST is the
// command's written image, a disk of its own under the write lock for the
// whole run. No run holds more than that one lock, so two copies in
// opposite directions never wait on each other.
#include <string>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_space.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"

namespace vk {

namespace {

// The images a failure names while the copy reads and while it writes.
std::string src_image;
std::string dest_image;

// With --no-clobber a file of the name on DEST refuses the whole copy
// before anything is written.
int refuse_existing(const std::string& name) {
    disk_subject.image = dest_image;
    if (find_coco_file(name, written_coco_disk())) refuse(name, "exists (--no-clobber)");
    disk_subject.image = src_image;
    return 1;
}

// Copies the file of dir_store.work_record onto DEST with its type and ASCII
// flag, replacing a file of that name as put does; 0 when it does not fit.
int copy_one(const std::string& name) {
    CocoDisk& dest = written_coco_disk();
    const int type = dir_store.work_record.coco.file_type;
    const std::uint8_t flag = dir_store.work_record.coco.ascii_flag;
    disk_subject.image = src_image;
    disk_subject.file = name;
    // The whole file is read before DEST is touched: a file SRC cannot give
    // leaves DEST as it was.
    const ByteVector bytes = read_coco_bytes(name);
    disk_subject.image = dest_image;
    const long size = static_cast<long>(bytes.size());
    const long room = coco_space_for(name, dest);
    if (size > room) {
        report_failure(subject_line(name, no_room_words(size, room)));
        disk_subject.image = src_image;
        return 0;
    }
    // The old file of this name goes first; a failure rolls the whole
    // command back.
    const int slot = coco_open(name, type, dest);
    coco_set_ascii_flag(slot, flag);
    coco_write_block(slot, bytes.data(), static_cast<int>(size));
    coco_close(slot);
    disk_subject.image = src_image;
    *disk_out << "COCO file " << printable(name) << " copied to " << printable(dest_image) << ", " << size
              << " bytes\n";
    return 1;
}

}  // namespace

int copy_command(const CommandArgs& args) {
    src_image = args.words[0];
    dest_image = args.words[2];
    const CocoPattern pattern = coco_pattern(args.words[1]);
    count_coco_matches(pattern);
    if (args.has("--no-clobber")) for_each_coco_match(pattern.text, refuse_existing, "checked", 0);
    const WildcardRun run = for_each_coco_match(pattern.text, copy_one, "copied", 0);
    return finish_coco_run(pattern, run, "copied", args.words[1], run.done == run.selected);
}

}  // namespace vk
