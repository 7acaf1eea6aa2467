#include "support/dos_rename.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/dos/dos_dir_record.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_file_checks.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

int dos_rename(const std::string& from, const std::string& to) {
    file_fault({DosFileOp::Rename, -1, from, 0});
    DosPathParts from_parts, to_parts;
    if (int error = parse_dos_path(from, from_parts)) return error;
    if (int error = parse_dos_path(to, to_parts)) return error;
    if (from_parts.drive != to_parts.drive) return DOS_NOT_SAME_DEVICE;
    DosTarget source;
    if (int error = resolve_dos_target(from, source)) return error;
    if (int error = usable_entry(source, true)) return error;
    DosTarget destination;
    if (int error = resolve_dos_target(to, destination)) return error;
    if (destination.names_directory) return DOS_ACCESS_DENIED;
    const auto from_host = source.host_path();
    // A name in use refuses the rename, unless it is the file itself (a
    // change of case only).
    if (destination.entry() && destination.host_path() != from_host) return DOS_ACCESS_DENIED;
    if (!is_dos_83_name(destination.name)) return DOS_ACCESS_DENIED;
    // DOS renames a directory in place; it does not move one.
    if (source.entry()->kind == EntryKind::Directory &&
        destination.directory.components != source.directory.components) {
        return DOS_ACCESS_DENIED;
    }
    // A new name goes where a new file of that name would; a change of case
    // only takes the case as given.
    const std::string to_name =
        destination.entry() ? dos_name_to_host(destination.name) : destination.new_host_name.value_or(std::string());
    if (to_name.empty()) return DOS_ACCESS_DENIED;
    const auto to_host = destination.directory.host_path() / to_name;
    if (to_host == from_host) return DOS_OK;
    struct stat self {};
    if (::lstat(from_host.c_str(), &self) != 0) return dos_error_from_errno(errno);
    if (other_host_file_at(to_host, self)) {
        forget_contents(*destination.record);
        return DOS_ACCESS_DENIED;
    }
    if (::rename(from_host.c_str(), to_host.c_str()) != 0) {
        forget_contents(*source.record);
        forget_contents(*destination.record);
        return dos_error_from_errno(errno);
    }
    note_entry_removed(*source.record, source.entry()->host_name);
    note_entry_added(*destination.record, to_name, destination.name);
    return DOS_OK;
}

}  // namespace vk::host
