// COCO diskettes built from the input, run through the program's own
// operations. The input does not hold the image itself (a mutated 161 KB
// image rarely reaches track 17) but a description of one: its track count,
// a granule table and directory of files whose chains are mostly sound and
// sometimes loop, cross, leave the diskette or end in a stray value, a few
// raw changes of track 17, and the bytes of an MS-DOS file.
//
// The first byte of the input chooses what is done to the diskette: each
// half of it names one of the operations of OPERATIONS (a value past the
// table's end names none), the low half's first. They are the repair's plan
// for the diskette (made, it leaves nothing more to change and every file
// whose chain is sound as it was; on a Disk BASIC diskette it is sometimes
// written, and the directory track then reads back as planned), every file
// read whole, a copy of each to MS-DOS and one by wildcard, a copy of the
// MS-DOS file to COCO (under a new name or replacing a listed one) and one
// by wildcard, an erase, a rename, and the line-feed conversion, the copies
// both ways and the erase of the menus, each picking the first file. An
// input runs at most two of them, so that it costs a few milliseconds and
// the fuzzer's minute tries many diskettes, and any two run in either order
// on one diskette. Every input then lists the diskette and counts its free
// granules.
//
// Every failure must end its step through abort_to_menu with a failure the
// message tables word; nothing may crash, hang or trip a sanitizer; no COCO
// slot or host file may stay open, and once the steps are done nothing but
// the image is left beside it (no journal, no lock). A file read or copied
// without failure holds exactly its listed size; a file written without
// failure reads back as written; and a diskette that is not a Disk BASIC
// diskette is never written at all. The diskette is a JVC, VDK, DMK or HFE
// image, as one byte of the input chooses (image_format_choice.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/main_screen.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_names.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_granules.h"
#include "cocofs/disk_repair.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"
#include "fuzz_support.h"
#include "image_format_choice.h"
#include "linefeed/linefeed.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "settings/globals.h"
#include "support/fake_console.h"
#include "support/state_probes.h"
#include "transfer/copy.h"
#include "transfer/erase.h"
#include "transfer/wildcard.h"
#include "ui/keyboard.h"
#include "ui/zones.h"

namespace {

using namespace vk;
namespace fs = std::filesystem;

constexpr int COCO_DRIVE = 1;  // B:
constexpr std::size_t TRACK_BYTES = 18 * 256;
constexpr std::size_t MAX_FILES = 128;  // a full directory
constexpr unsigned FUZZ_STORE_RECORDS = 256;
constexpr std::size_t MAX_PATCHES = 12;
constexpr std::size_t MAX_MSDOS_FILE = 3 * GRANULE_SIZE + 100;
constexpr long MAX_FILE_BYTES = MAX_GRANULE_COUNT * static_cast<long>(GRANULE_SIZE);

// The input read front to back; past its end every byte reads as 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::vector<std::uint8_t> rest(std::size_t limit) {
        const std::size_t n = std::min(limit, size_ - std::min(at_, size_));
        std::vector<std::uint8_t> bytes(data_ + at_, data_ + at_ + n);
        at_ += n;
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr const char* NAMES[] = {"HELLO", "DATA", "GAME", "NOTES", "A B", "IRLF1", "PROG", "X"};
constexpr const char* EXTS[] = {"BAS", "DAT", "TXT", "BIN", "$$$", ""};

void put_name(std::uint8_t* entry, int name_choice, int ext_choice) {
    std::memset(entry, ' ', 11);
    const char* name = NAMES[name_choice % std::size(NAMES)];
    const char* ext = EXTS[ext_choice % std::size(EXTS)];
    std::memcpy(entry, name, std::strlen(name));
    std::memcpy(entry + 8, ext, std::strlen(ext));
}

// The sectors of the diskette the input describes, into image.
void build_image(Input& in, std::vector<std::uint8_t>& image) {
    const int options = in.byte();
    const int tracks = options & 1 ? 40 : 35;
    image.assign(tracks * TRACK_BYTES, 0xFF);
    std::uint8_t* gat = image.data() + (17 * 18 + 1) * 256;
    // Disk BASIC leaves the rest of the table sector 0x00, other tools 0xFF.
    if (options & 2) std::fill(gat + GRANULE_COUNT, gat + 256, 0x00);
    // Each granule's data: text or its own number, unless left as formatted.
    for (int g = 0; g < MAX_GRANULE_COUNT && !(options & 16); ++g) {
        const std::size_t at = (granule_track(g) * 18 + granule_first_sector(g) - 1) * 256;
        if (at + GRANULE_SIZE > image.size()) continue;
        const auto fill = static_cast<std::uint8_t>(options & 4 ? 'A' + g % 26 : g);
        std::fill_n(image.begin() + static_cast<long>(at), GRANULE_SIZE, fill);
        if (options & 4) image[at + GRANULE_SIZE - 1] = '\r';
    }
    const int granules = tracks == 40 && (options & 8) ? LONGER_GRANULE_COUNTS[0] : GRANULE_COUNT;
    int next_free = (options >> 5) * 9;  // where the first file starts: 0 to 63
    const std::size_t files = static_cast<std::size_t>(in.byte()) % (MAX_FILES + 1);
    for (std::size_t f = 0; f < files; ++f) {
        std::uint8_t* entry = image.data() + (17 * 18 + 2) * 256 + f * DIR_ENTRY_BYTES;
        std::memset(entry, 0, DIR_ENTRY_BYTES);
        put_name(entry, in.byte(), in.byte());
        const int kind = in.byte();
        entry[11] = static_cast<std::uint8_t>(kind & 0x80 ? kind : kind % 4);  // file type
        entry[12] = kind & 0x40 ? 0xFF : 0x00;                                 // ASCII flag
        const int length = 1 + in.byte() % 5;  // a 40-track chain gets past 67 by wrapping
        const int first = next_free % granules;
        entry[13] = static_cast<std::uint8_t>(first);
        int here = first;
        bool left = false;
        for (int i = 1; i < length && !left; ++i) {
            const int how = in.byte();
            // Mostly the next granule up, as an allocation gives it; now and
            // then any value, which may loop, cross or leave the diskette.
            const int next = how < 200 ? (here + 1) % granules : how - 200 + (how & 1 ? 0 : 60);
            gat[here] = static_cast<std::uint8_t>(next);
            left = next >= granules;
            if (!left) here = next;
        }
        const int end = in.byte();
        if (!left) gat[here] = static_cast<std::uint8_t>(end < 220 ? GRANULE_LAST + 1 + end % 9 : end);
        next_free = here + 1;
        const int last_bytes = in.byte();
        entry[14] = last_bytes == 0 ? 1 : 0;
        entry[15] = static_cast<std::uint8_t>(last_bytes);
        if (in.byte() == 0xDE) entry[0] = ENTRY_DELETED;
    }
    // A few raw changes of track 17, so that every field meets every value.
    const std::size_t patches = static_cast<std::size_t>(in.byte()) % (MAX_PATCHES + 1);
    for (std::size_t p = 0; p < patches; ++p) {
        const std::size_t offset = (static_cast<std::size_t>(in.byte()) << 8 | in.byte()) % TRACK_BYTES;
        image[17 * TRACK_BYTES + offset] = static_cast<std::uint8_t>(in.byte());
    }
}

// Whether the file at path holds bytes exactly.
bool file_holds(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    char block[16384];
    std::size_t at = 0;
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        const auto got = static_cast<std::size_t>(file.gcount());
        if (got > bytes.size() - at || std::memcmp(block, bytes.data() + at, got) != 0) return false;
        at += got;
    }
    return at == bytes.size();
}

// The "NAME.EXT" text of a loaded record, as the pickers pass it.
std::string record_file_name(const CocoRecord& record) {
    std::string name(record.name, COCO_NAME_LENGTH);
    std::string ext(record.ext, COCO_EXT_LENGTH);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return name + "." + ext;
}

// The host file of an MS-DOS name: a name without extension loses its period.
// The host file the DOS name of a COCO file stands for on A: (a name
// without extension, "X.", is the file "X"; bytes above 127 are CP437, which
// the host name holds in UTF-8); none for a name no DOS path can be made of.
std::optional<fs::path> host_file(const std::string& name) { return host::dos_host_path(msdos_path(name)); }

struct Listed {
    std::string name;   // as the pickers pass it
    std::string entry;  // the 11 bytes of its directory entry's name and extension
    long size;
};

// The listed file that opening name opens: the first whose entry holds the
// name as normalised, byte for byte. An entry stored with lower-case
// letters is never found under its own name, and its name may open another
// file (the upper-case one a copy made); none when no entry holds it.
const Listed* opened_by(const std::vector<Listed>& files, const std::string& name) {
    CocoName normal_name;
    CocoExtension normal_ext;
    normalize_coco_name(name, normal_name);
    normalize_coco_extension(name, normal_ext);
    const std::string entry = std::string(normal_name, COCO_NAME_LENGTH) + std::string(normal_ext, COCO_EXT_LENGTH);
    const auto found = std::find_if(files.begin(), files.end(), [&](const Listed& f) { return f.entry == entry; });
    return found == files.end() ? nullptr : &*found;
}

std::vector<Listed> listed_files() {
    load_coco_directory();
    if (dir_store.loaded_side != Side::COCO || dir_store.files_loaded > 128) __builtin_trap();
    std::vector<Listed> files;
    for (unsigned index = 1; index <= dir_store.files_loaded; ++index) {
        store_read(index);
        const long size = dir_store.work_record.coco.size;
        if (size < 0 || size > MAX_FILE_BYTES) __builtin_trap();
        const CocoRecord& record = dir_store.work_record.coco;
        files.push_back({record_file_name(record),
                         std::string(record.name, COCO_NAME_LENGTH) + std::string(record.ext, COCO_EXT_LENGTH), size});
    }
    return files;
}

std::vector<std::uint8_t> read_whole(const std::string& name) {
    const int slot = coco_open(name, COCO_READ_MODE);
    std::vector<std::uint8_t> data;
    std::uint8_t block[4096];
    for (int got; (got = coco_read_block(slot, block, sizeof block)) > 0;) {
        data.insert(data.end(), block, block + got);
        if (data.size() > static_cast<std::size_t>(MAX_FILE_BYTES)) __builtin_trap();
    }
    if (coco_read_byte(slot) != -1) __builtin_trap();
    coco_close(slot);
    return data;
}

// Runs an operation that picks through the browser, with the keys given;
// a script that runs out ends it where it waited.
void with_keys(std::initializer_list<int> keys, const std::function<void()>& operation) {
    auto& console = static_cast<test::FakeConsole&>(host::console());
    for (int key : keys) console.push(key);
    fuzz::run_step([&] {
        try {
            operation();
        } catch (const test::ScriptExhausted&) {
        }
    });
    recovery_state.selection_mode = false;
    recovery_state.wildcard_selected = false;
}

// What the operations of one input share.
struct Run {
    std::vector<std::uint8_t> msdos_content;  // the MS-DOS file copied to COCO
    int choices = 0;                          // how each operation goes
    bool disk_basic = true;                   // whether it was made a Disk BASIC diskette
};

// The repair's plan, made on a copy of the directory track.
void repair_disk(Run& run) {
    fuzz::run_step([&] {
        DirectoryTrack track;
        read_whole_directory_track(track);
        const RepairPlan plan = plan_disk_repair(track);
        DirectoryTrack repaired = track;
        apply_disk_repair(plan, repaired);
        if (!plan_disk_repair(repaired).changes.empty()) __builtin_trap();
        for (const DiskFile& file : disk_files(track)) {
            if (!chain_is_sound(file.walk)) continue;
            const auto sector = static_cast<std::size_t>(file.slot / ENTRIES_PER_SECTOR);
            const auto at = static_cast<std::size_t>(file.slot % ENTRIES_PER_SECTOR * DIR_ENTRY_BYTES);
            if (!std::equal(track.directory[sector].begin() + at,
                            track.directory[sector].begin() + at + DIR_ENTRY_BYTES,
                            repaired.directory[sector].begin() + at)) {
                __builtin_trap();
            }
            for (int i = 0; i < file.walk.granules; ++i) {
                const auto granule = file.walk.chain[static_cast<std::size_t>(i)];
                if (repaired.granule_table[granule] != track.granule_table[granule]) __builtin_trap();
            }
        }
        if (!run.disk_basic || (run.choices & 0x80) == 0) return;
        write_repaired_track(track, repaired);
        DirectoryTrack read_back;
        read_whole_directory_track(read_back);
        if (read_back.granule_table != repaired.granule_table || read_back.directory != repaired.directory)
            __builtin_trap();
    });
}

// Reading byte by byte under the sanitizers is slow: a few files are enough.
void read_files(Run&) {
    std::vector<Listed> files;
    fuzz::run_step([&] { files = listed_files(); });
    for (std::size_t k = 0; k < files.size() && k < 6; ++k) {
        const std::string& name = files[k].name;
        const Listed* opened = opened_by(files, name);
        fuzz::run_step([&] {
            if (opened && static_cast<long>(read_whole(name).size()) != opened->size) __builtin_trap();
        });
    }
}

// Copies to MS-DOS: a file copied is copied whole.
void copy_each_to_msdos(Run&) {
    std::vector<Listed> files;
    if (!fuzz::run_step([&] { files = listed_files(); })) return;
    error_state.operation = OP_COPY;
    for (unsigned index = 1; index <= dir_store.files_loaded && index <= 4; ++index) {
        fuzz::run_step([&] {
            store_read(index);
            const std::string name = record_file_name(dir_store.work_record.coco);
            const Listed* opened = opened_by(files, name);
            if (copy_coco_to_msdos(name) == 1 && opened &&
                static_cast<long>(fs::file_size(host_file(name).value())) != opened->size) {
                __builtin_trap();
            }
        });
    }
}

void copy_matches_to_msdos(Run& run) {
    if (!fuzz::run_step([] { listed_files(); })) return;
    constexpr const char* PATTERNS[] = {"*.BAS", "H*.*", "*.TXT", "*.*"};
    const char* const pattern = PATTERNS[(run.choices >> 4) % 4];
    error_state.operation = OP_COPY;
    fuzz::run_step([&] { for_each_coco_match(pattern, copy_coco_to_msdos, "copied", 0); });
}

// The MS-DOS file the input holds, under a listed name (so that a copy
// replaces it) or a new one; the name, or none when no listing was made.
std::optional<std::string> put_msdos_file(const Run& run) {
    std::vector<Listed> files;
    if (!fuzz::run_step([&] { files = listed_files(); })) return std::nullopt;
    std::string target = !files.empty() && (run.choices & 1) ? files.front().name : std::string("FUZZ.BAS");
    if (const auto path = host_file(target)) {
        std::ofstream out(*path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(run.msdos_content.data()),
                  static_cast<std::streamsize>(run.msdos_content.size()));
    }
    return target;
}

// A file copied to COCO reads back as it was.
void copy_to_coco(Run& run) {
    const auto target = put_msdos_file(run);
    if (!target) return;
    const int type = (run.choices >> 1) % 4;
    error_state.operation = OP_COPY;
    dir_store.work_record = DirRecord{};
    dir_store.work_record.msdos.size = static_cast<std::int32_t>(run.msdos_content.size());
    int copied = 0;
    fuzz::run_step([&] { copied = copy_msdos_to_coco(*target, type); });
    if (copied == 1) {
        fuzz::run_step([&] {
            if (read_whole(*target) != run.msdos_content) __builtin_trap();
        });
    }
}

void copy_matches_to_coco(Run& run) {
    if (!put_msdos_file(run)) return;
    const int type = (run.choices >> 1) % 4;
    error_state.operation = OP_COPY;
    fuzz::run_step([&] {
        load_msdos_directory();
        for_each_msdos_match("*.BAS", type, copy_msdos_to_coco, "copied", 0);
    });
}

void erase_listed(Run& run) {
    error_state.operation = OP_ERASE;
    fuzz::run_step([&] {
        if (listed_files().empty()) return;
        browser_state.current_index = 1 + static_cast<unsigned>(run.choices >> 3) % dir_store.files_loaded;
        store_read(browser_state.current_index);
        erase_coco(record_file_name(dir_store.work_record.coco));
    });
}

void rename_listed(Run&) {
    error_state.operation = OP_ERASE;
    fuzz::run_step([&] {
        const std::vector<Listed> files = listed_files();
        if (files.size() > 1) rename_coco_file(files[1].name, "RENAMED.TXT");
    });
}

void convert_picked(Run& run) {
    error_state.operation = OP_INSERT_LF;
    fuzz::run_step([] { listed_files(); });
    with_keys({KEY_ENTER}, [&] { convert_coco_file(run.choices & 0x40 ? LF_INSERT : LF_REMOVE); });
}

// The menu operations themselves, each picking the first file.
void copy_coco_picked(Run&) {
    with_keys({KEY_ENTER}, [] { copy_coco_file(0); });
}
// With the input's MS-DOS file there to pick, whatever ran before.
void copy_msdos_picked(Run& run) {
    if (!put_msdos_file(run)) return;
    with_keys({KEY_ENTER, 'b'}, [] { copy_msdos_file(0); });
}
void erase_picked(Run&) {
    with_keys({KEY_ENTER}, [] { erase_coco_file(0); });
}

// The operations an input chooses from, sixteen ways for each half of its
// first byte; the ways past the table's end choose none.
void (*const OPERATIONS[])(Run&) = {
    repair_disk,  read_files,    copy_each_to_msdos, copy_matches_to_msdos, copy_to_coco,      copy_matches_to_coco,
    erase_listed, rename_listed, convert_picked,     copy_coco_picked,      copy_msdos_picked, erase_picked,
};
static_assert(std::size(OPERATIONS) <= 16);

void run_chosen(Run& run, int way) {
    if (static_cast<std::size_t>(way) < std::size(OPERATIONS)) OPERATIONS[way](run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fresh_program_state();
    Input in(data, size);
    const int operations = in.byte();
    // Both made afresh in the same memory for every input: a new block of
    // this size is a new mapping whose pages all fault in.
    static std::vector<std::uint8_t> sectors, image;
    build_image(in, sectors);
    Run run;
    run.choices = in.byte();
    fuzz::image_in_chosen_format(in.byte(), sectors, image);
    run.msdos_content = in.rest(MAX_MSDOS_FILE);

    const fs::path image_path = fuzz::fuzz_directory() / "coco.dsk";
    fuzz::write_bytes(image_path, image.data(), image.size());
    host::mount_drive(COCO_DRIVE, image_path);
    settings.coco_drive = COCO_DRIVE;
    // Room for a full COCO directory and the few MS-DOS files the steps
    // make; the store is allocated and cleared at every load, and 9,999
    // records would make that most of an input's work.
    settings.files_max = FUZZ_STORE_RECORDS;
    settings.store_bytes = static_cast<long>(FUZZ_STORE_RECORDS) * DIR_RECORD_BYTES;
    prepare_coco_parameters();
    read_current_dir();
    draw_main_screen();

    fuzz::run_step([&] { run.disk_basic = is_disk_basic_diskette(); });
    run_chosen(run, operations & 0x0F);
    run_chosen(run, operations >> 4);
    // The listing and the free count of the diskette as the operations left it.
    fuzz::run_step([] { listed_files(); });
    fuzz::run_step([] {
        const int free = count_free_granules();
        if (free < 0 || free > MAX_GRANULE_COUNT) __builtin_trap();
    });

    if (!run.disk_basic && !file_holds(image_path, image)) __builtin_trap();
    if (coco_open_slot_count() != 0 || host::open_handle_count() != 0) __builtin_trap();
    // Each step committed or was rolled back: nothing but the image and the
    // MS-DOS directory is left beside it (no journal, no lock file).
    for (const auto& entry : fs::directory_iterator(fuzz::fuzz_directory())) {
        if (entry.path() != image_path && entry.path() != fuzz::fuzz_directory() / "msdos") __builtin_trap();
    }
    fuzz::release_program_state();
    return 0;
}
