// Host file names of any bytes turned into DOS names and aliases, and DOS
// paths of any text resolved against the root of drive A:.
//
// Input: NUL-separated fields. The last two are a path for a directory
// change and the path to resolve; the ones before are host names.
//
// Names: every DOS name given is an upper-case 8.3 name, unique in its
// directory and the same whatever order the host lists the names in; a name
// that fits 8.3 keeps it unless another holds it; an alias is never a name
// already taken; code page 437 text goes back to the same host name. The
// names that can be host files are created and must be found and opened by
// their DOS names.
//
// Paths: whatever is resolved lies at the root of A: or below it, and no
// host file stays open.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "errors/critical_error.h"
#include "fuzz_support.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"
#include "support/state_probes.h"

namespace {

namespace fs = std::filesystem;
using namespace vk;
using namespace vk::host;

constexpr std::size_t MAX_NAMES = 8;
constexpr std::size_t MAX_CREATED = 4;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<std::string> split_fields(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            fields.emplace_back();
        } else {
            fields.back() += static_cast<char>(data[i]);
        }
    }
    return fields;
}

// ---- names ----------------------------------------------------------------

void check_dos_names(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::vector<std::string> dos = assign_dos_names(names);
    check(dos.size() == names.size());
    std::set<std::string> seen;
    std::map<std::string, std::string> by_host;
    for (std::size_t i = 0; i < names.size(); ++i) {
        check(is_dos_83_name(dos[i]));
        check(dos_upper(dos[i]) == dos[i]);
        check(seen.insert(dos[i]).second);
        check(dos_pattern_matches("*.*", dos[i]));
        check(dos_pattern_matches(dos[i], dos[i]));
        by_host[names[i]] = dos[i];
        if (const auto plain = plain_dos_name(names[i])) {
            check(is_dos_83_name(*plain));
            // Only an earlier host name with the same plain name takes it.
            const bool held = std::any_of(names.begin(), names.begin() + static_cast<long>(i),
                                          [&](const std::string& other) { return plain_dos_name(other) == plain; });
            if (!held) check(dos[i] == *plain);
        }
        if (const auto cp437 = host_name_to_cp437(names[i])) check(dos_name_to_host(*cp437) == names[i]);
    }
    // The order the host lists them in plays no part.
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    const std::vector<std::string> again = assign_dos_names(reversed);
    for (std::size_t i = 0; i < reversed.size(); ++i) check(by_host[reversed[i]] == again[i]);
    for (const std::string& name : names) {
        const std::string alias = make_short_alias(name, seen);
        check(is_dos_83_name(alias) && !seen.count(alias));
    }
}

bool can_be_host_file(const std::string& name) {
    return !name.empty() && name.size() <= 200 && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Creates the names as files of A:\NAMES and finds and opens each by the
// DOS name the search gives.
void check_listing(const std::vector<std::string>& names, const fs::path& root) {
    const fs::path dir = root / "NAMES";
    fs::create_directory(dir);
    std::size_t created = 0;
    for (const std::string& name : names) {
        if (created == MAX_CREATED || !can_be_host_file(name)) continue;
        std::ofstream(dir / name) << "x";
        ++created;
    }
    DosSearch search;
    FindData found;
    std::size_t listed = 0;
    for (int error = dos_find_first("A:\\NAMES\\*.*", 0x10, search, found); error == 0;
         error = dos_find_next(search, found)) {
        if (found.name == "." || found.name == "..") continue;
        ++listed;
        check(is_dos_83_name(found.name));
        int handle = -1;
        check(dos_open("A:\\NAMES\\" + found.name, OpenMode::Read, handle) == 0);
        check(dos_close(handle) == 0);
    }
    check(listed <= created);
}

// ---- paths ----------------------------------------------------------------

bool lexically_within(const fs::path& path, const fs::path& root) {
    const fs::path normal = path.lexically_normal();
    const auto [end, unused] = std::mismatch(root.begin(), root.end(), normal.begin(), normal.end());
    if (end != root.end()) return false;
    return std::none_of(normal.begin(), normal.end(), [](const fs::path& part) { return part == ".."; });
}

// An existing path must also lie below the root once links are followed.
bool really_within(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    return ec || lexically_within(real, root);
}

void check_location(const DosLocation& location, const fs::path& root) {
    check(location.root == root);
    check(lexically_within(location.host_path(), root));
    check(really_within(location.host_path(), root));
}

void check_paths(const std::string& change, const std::string& path, const fs::path& root) {
    fuzz::run_step([&] { dos_change_directory(change); });
    fuzz::run_step([&] {
        std::string current;
        check(dos_get_current_directory(0, current) == 0);
        DosLocation location;
        if (resolve_dos_directory("A:\\" + current, location) == 0) check_location(location, root);
    });
    fuzz::run_step([&] {
        DosLocation location;
        if (resolve_dos_directory(path, location) == 0) check_location(location, root);
    });
    fuzz::run_step([&] {
        DosTarget target;
        if (resolve_dos_target(path, target) != 0) return;
        check_location(target.directory, root);
        check(lexically_within(target.host_path(), root));
        // A link out of the drive keeps its name but is never followed.
        const HostEntry* entry = target.entry();
        if (!entry || entry->kind != EntryKind::Unusable) check(really_within(target.host_path(), root));
    });
    fuzz::run_step([&] {
        if (const auto host = dos_host_path(path)) {
            check(lexically_within(*host, root));
            check(really_within(*host, root));
        }
    });
}

// The drive's tree, made once: subdirectories, files, a host name that needs
// an alias, a link inside the drive and one out of it.
fs::path prepare_tree() {
    const fs::path base = fuzz::fuzz_directory();
    const fs::path tree = base / "tree";
    fs::create_directories(tree / "SUB" / "INNER");
    fs::create_directories(base / "outside" / "SECRET");
    std::ofstream(tree / "SUB" / "file.txt") << "inner";
    std::ofstream(tree / "my notes.txt") << "notes";
    std::ofstream(tree / "README.TXT") << "readme";
    std::error_code ignored;
    fs::create_directory_symlink(tree / "SUB", tree / "in", ignored);
    fs::create_directory_symlink(base / "outside", tree / "out", ignored);
    return fs::canonical(tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = prepare_tree();
    std::vector<std::string> fields = split_fields(data, size);
    const std::string path = fields.back();
    fields.pop_back();
    const std::string change = fields.empty() ? std::string() : fields.back();
    if (!fields.empty()) fields.pop_back();
    if (fields.size() > MAX_NAMES) fields.resize(MAX_NAMES);

    check_dos_names(fields);

    fuzz::fresh_program_state();
    mount_drive(0, root);
    dos_set_critical_handler(critical_error_handler);
    std::error_code ignored;
    fs::remove_all(root / "NAMES", ignored);
    fuzz::run_step([&] { check_listing(fields, root); });
    fs::remove_all(root / "NAMES", ignored);
    check_paths(change, path, root);
    check(open_handle_count() == 0);
    return 0;
}
