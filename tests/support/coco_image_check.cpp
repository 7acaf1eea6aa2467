#include "support/coco_image_check.h"

#include <algorithm>
#include <cstring>

#include "cocofs/disk_check.h"
#include "cocofs/disk_granules.h"
#include "support/imgtool.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace {

constexpr int SLOTS = 128;
constexpr int GRANULES = 68;
constexpr int GRANULE_BYTES = 9 * 256;
constexpr std::uint8_t FREE = 0xFF;
constexpr std::uint8_t RESERVED = 0xFE;

const std::uint8_t* slot_bytes(const Bytes& image, int slot) {
    return image.data() + coco_offset(17, 3 + slot / 8) + 32 * (slot % 8);
}

bool slot_live(const std::uint8_t* entry) { return entry[0] != 0x00 && entry[0] != 0xFF; }

// Slots up to (not including) the first never-used entry are the directory.
int directory_end(const Bytes& image) {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (slot_bytes(image, slot)[0] == 0xFF) return slot;
    }
    return SLOTS;
}

// The directory track of a headerless single-sided image, as the file
// system's own check reads it.
DirectoryTrack track_of(const Bytes& image) {
    DirectoryTrack track;
    std::copy_n(gat_of(image), track.granule_table.size(), track.granule_table.begin());
    for (std::size_t i = 0; i < track.directory.size(); ++i) {
        std::copy_n(image.begin() + coco_offset(17, 3 + static_cast<int>(i)), track.directory[i].size(),
                    track.directory[i].begin());
    }
    track.granules = granule_count_of(track.granule_table, static_cast<int>(image.size() / (18 * 256)));
    return track;
}

ImageFile image_file_of(const DiskFile& file) {
    ImageFile out;
    out.name = file.name;
    out.slot = file.slot;
    out.chain.assign(file.walk.chain.begin(), file.walk.chain.begin() + file.walk.granules);
    out.last_value = file.walk.damaged ? 0 : file.walk.last_value;
    out.loops = file.loops;
    out.leaves_table = file.leaves_disk;
    out.stored_bytes = file.stored_bytes();
    return out;
}

ImageFile read_entry(const Bytes& image, int slot) {
    for (const DiskFile& file : disk_files(track_of(image))) {
        if (file.slot == slot) return image_file_of(file);
    }
    return {};
}

long granule_offset(int granule) { return coco_offset(granule / 2 + (granule > 33 ? 1 : 0), (granule % 2) * 9 + 1); }

bool granule_data_equal(const Bytes& a, const Bytes& b, int granule) {
    const long at = granule_offset(granule);
    return std::equal(a.begin() + at, a.begin() + at + GRANULE_BYTES, b.begin() + at);
}

bool damaged(const ImageFile& file) { return file.loops || file.leaves_table; }

// A finished file: its last granule is marked 0xC0 + sectors and its entry
// has its byte count (1-256).
bool finished(const ImageFile& file) {
    return file.last_value >= 0xC0 && file.last_value <= 0xC9 && file.stored_bytes != 0;
}

void add(std::vector<std::string>& problems, const std::string& text) { problems.push_back(text); }

// "NAME.EXT" as the 11 blank-padded bytes of an entry.
std::string entry_name_bytes(const std::string& name) {
    const std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    base.resize(8, ' ');
    ext.resize(3, ' ');
    return base + ext;
}

// A deleted entry of a file the operation may make: one it took back.
bool taken_back_entry(const std::uint8_t* entry, const WriteThroughAllowance& allowed) {
    if (entry[0] != 0x00) return false;
    for (const std::string& name : allowed.may_create) {
        if (std::memcmp(entry + 1, entry_name_bytes(name).data() + 1, 10) == 0) return true;
    }
    return false;
}

// What `imgtool dir` says when it cannot list image, or "" (also when
// imgtool is not installed). The sweeps leave many images alike: each is
// asked about once.
std::string imgtool_refusal(const Bytes& image) {
    static std::map<Bytes, std::string> answers;
    if (!tool_side_runs(!imgtool_path().empty(), "imgtool (Debian's mame-tools)")) return "";
    const auto known = answers.find(image);
    if (known != answers.end()) return known->second;
    const TempDir dir;
    const std::filesystem::path path = dir.path() / "image.dsk";
    write_file(path, image);
    const ImgtoolResult listing = run_imgtool({"dir", "coco_jvc_rsdos", path.string()});
    return answers[image] = listing.status == 0 ? "" : listing.output;
}

}  // namespace

std::vector<ImageFile> image_files(const Bytes& image) {
    std::vector<ImageFile> files;
    for (const DiskFile& file : disk_files(track_of(image))) files.push_back(image_file_of(file));
    return files;
}

Bytes image_file_data(const Bytes& image, const ImageFile& file) {
    if (damaged(file) || file.chain.empty()) return {};
    ChainWalk walk;
    walk.granules = static_cast<int>(file.chain.size());
    walk.last_value = file.last_value;
    const long size = coco_file_size(walk, file.stored_bytes);
    Bytes data;
    for (int granule : file.chain) {
        const long at = granule_offset(granule);
        const long take = std::min<long>(GRANULE_BYTES, size - static_cast<long>(data.size()));
        if (take <= 0) break;
        data.insert(data.end(), image.begin() + at, image.begin() + at + take);
    }
    return data;
}

// What the program's own writes never leave: damaged chains, and granules
// in two chains.
std::vector<std::string> chain_problems(const Bytes& image) {
    std::vector<std::string> problems = vk::chain_problems(track_of(image));
    for (std::string& shared : vk::shared_granules(track_of(image))) problems.push_back(shared);
    return problems;
}

std::vector<std::string> disk_problems(const Bytes& image) { return vk::disk_problems(track_of(image)); }

std::vector<std::string> disk_notes(const Bytes& image) { return vk::disk_notes(track_of(image)); }

std::vector<std::string> cleaned_up_problems(const Bytes& before, const Bytes& after) {
    std::vector<std::string> problems = chain_problems(after);
    std::vector<bool> reached(MAX_GRANULE_COUNT);
    std::set<int> zero_count_before;
    for (const ImageFile& file : image_files(before)) {
        if (file.stored_bytes == 0) zero_count_before.insert(file.slot);
    }
    for (const ImageFile& file : image_files(after)) {
        for (int granule : file.chain) reached[granule] = true;
        if (file.last_value == RESERVED) add(problems, file.name + ": its chain ends on 0xFE, never finished");
        if (file.stored_bytes == 0 && !zero_count_before.count(file.slot)) {
            add(problems, file.name + ": left with a byte count of 0");
        }
    }
    const std::uint8_t* gat = gat_of(after);
    for (int granule = 0; granule < GRANULES; ++granule) {
        if (gat[granule] != FREE && !reached[granule]) {
            add(problems, "granule " + std::to_string(granule) + " is in use, but no chain reaches it");
        }
    }
    const std::string refusal = imgtool_refusal(after);
    if (!refusal.empty()) add(problems, "imgtool cannot list it: " + refusal);
    return problems;
}

std::vector<std::string> write_through_problems(const Bytes& before, const Bytes& after,
                                                const WriteThroughAllowance& allowed) {
    std::vector<std::string> problems = chain_problems(after);
    if (before.size() != after.size()) {
        add(problems, "the image changed size");
        return problems;
    }
    const int before_end = directory_end(before);
    const int after_end = directory_end(after);

    // Entries: kept as they were, deleted, or made in a free slot (or in the
    // slot of one deleted by the same operation).
    std::vector<ImageFile> kept, removed, created;
    for (int slot = 0; slot < SLOTS; ++slot) {
        const std::uint8_t* was = slot_bytes(before, slot);
        const std::uint8_t* now = slot_bytes(after, slot);
        const bool was_live = slot < before_end && slot_live(was);
        const bool now_live = slot < after_end && slot_live(now);
        const std::string where = "directory slot " + std::to_string(slot);
        if (std::memcmp(was, now, 32) == 0) {
            if (was_live) kept.push_back(read_entry(before, slot));
            continue;
        }
        if (was_live) {
            const ImageFile old = read_entry(before, slot);
            removed.push_back(old);
            if (!allowed.may_remove.count(old.name)) add(problems, where + ": " + old.name + " is gone");
            const bool deleted = now[0] == 0x00 && std::memcmp(was + 1, now + 1, 31) == 0;
            if (!now_live && !deleted && !(allowed.may_take_back && taken_back_entry(now, allowed))) {
                add(problems, where + ": " + old.name + " deleted other than by its first byte");
            }
        } else if (!now_live && !(allowed.may_take_back && taken_back_entry(now, allowed))) {
            add(problems, where + ": a free entry changed");
        }
        if (now_live) {
            const ImageFile made = read_entry(after, slot);
            created.push_back(made);
            if (!allowed.may_create.count(made.name)) add(problems, where + ": " + made.name + " appeared");
        }
    }

    const std::uint8_t* gat_before = gat_of(before);
    const std::uint8_t* gat_after = gat_of(after);
    std::vector<bool> in_removed(MAX_GRANULE_COUNT), in_created(MAX_GRANULE_COUNT), in_kept(MAX_GRANULE_COUNT);
    for (const ImageFile& file : removed) {
        for (int granule : file.chain) in_removed[granule] = true;
    }
    for (const ImageFile& file : kept) {
        const ImageFile now = read_entry(after, file.slot);
        if (now.chain != file.chain || now.last_value != file.last_value) {
            add(problems, file.name + ": its granule chain changed");
        }
        for (int granule : file.chain) {
            in_kept[granule] = true;
            if (!granule_data_equal(before, after, granule)) {
                add(problems, file.name + ": its data in granule " + std::to_string(granule) + " changed");
            }
        }
    }
    for (const ImageFile& file : created) {
        for (int granule : file.chain) {
            in_created[granule] = true;
            if (gat_before[granule] != FREE && !in_removed[granule]) {
                add(problems, file.name + ": takes granule " + std::to_string(granule) + ", which was in use");
            }
        }
        if (damaged(file)) continue;
        if (finished(file)) {
            const auto wanted = allowed.contents.find(file.name);
            if (wanted != allowed.contents.end() && image_file_data(after, file) != wanted->second) {
                add(problems, file.name + ": finished, but its data is not what was written");
            }
        } else if (file.stored_bytes != 0) {
            add(problems, file.name + ": has a byte count but its last granule is not marked");
        }
    }

    // Granules outside every chain: as they were, freed from a removed file,
    // or at most one taken (0xFE) that no chain reaches yet.
    int unreached_reserved = 0;
    for (int granule = 0; granule < GRANULES; ++granule) {
        const std::string which = "granule " + std::to_string(granule);
        const bool in_chain = in_kept[granule] || in_created[granule];
        if (!in_chain && gat_after[granule] != gat_before[granule]) {
            if (gat_after[granule] == RESERVED && (gat_before[granule] == FREE || in_removed[granule])) {
                ++unreached_reserved;
            } else if (!(gat_after[granule] == FREE && in_removed[granule])) {
                add(problems, which + ": table value " + std::to_string(gat_before[granule]) + " became " +
                                  std::to_string(gat_after[granule]));
            }
        }
        const bool given_back =
            allowed.may_take_back && (gat_before[granule] == FREE || in_removed[granule]) && gat_after[granule] == FREE;
        const bool may_hold_new_data =
            in_created[granule] || given_back || (!in_chain && gat_after[granule] == RESERVED);
        if (!may_hold_new_data && !granule_data_equal(before, after, granule)) {
            add(problems, which + ": its data changed");
        }
    }
    if (unreached_reserved > 1) {
        add(problems, std::to_string(unreached_reserved) + " granules marked 0xFE that no chain reaches");
    }

    // The rest of the directory track: sector 1, the table sector past the
    // table, the other tracks' parts that are no granule do not exist.
    if (!std::equal(before.begin() + coco_offset(17, 1), before.begin() + coco_offset(17, 2),
                    after.begin() + coco_offset(17, 1))) {
        add(problems, "sector 1 of the directory track changed");
    }
    if (!std::equal(gat_before + GRANULES, gat_before + 256, gat_after + GRANULES)) {
        add(problems, "the table sector past the granule table changed");
    }
    return problems;
}

}  // namespace vk::test
