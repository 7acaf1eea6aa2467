// What the commands share on the COCO side: whole files, the listing of the
// diskette's files and the wildcard runs over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cocofs/coco_record.h"
#include "cocofs/coco_wildcard.h"

namespace vk {

struct CommandArgs;
using ByteVector = std::vector<std::uint8_t>;

// The whole COCO file, read through a file slot.
ByteVector read_coco_bytes(const std::string& name);

// A command's pattern: the wildcard's text as the run takes and shows it
// ("*.bas" gives "????????.BAS"), and whether it holds a wildcard at all.
struct CocoPattern {
    std::string text;
    bool wildcard = false;
};
CocoPattern coco_pattern(const std::string& typed);

// The file type -t asks for (basic, data, ml, text), nothing without -t;
// another word is a usage error.
std::optional<int> type_option(const CommandArgs& args);
// The ASCII flag -a or -b asks for; both are a usage error.
std::optional<std::uint8_t> flag_option(const CommandArgs& args);
// The -t word of a file type ("ml"), "?" for a type Disk BASIC never writes.
const char* type_word(int type);

// Why a file of bytes bytes is not written where room bytes are free:
// "no room for 5,000 bytes: 1 granule free".
std::string no_room_words(long bytes, long room);

// The files of the mounted diskette in directory order (none on a diskette
// that is not a Disk BASIC diskette).
std::vector<CocoRecord> coco_listing();
// The records of listing that pattern matches, in their order.
std::vector<CocoRecord> coco_matches(const std::vector<CocoRecord>& listing, const CocoPattern& pattern);
// Runs operation on the name (coco_file_name) of each record of matches; it
// returns whether it did the file.
using CocoFileOperation = int (*)(const std::string& name);
WildcardRun run_on_matches(const std::vector<CocoRecord>& matches, CocoFileOperation operation);

// After a run: the summary line for a wildcard, and the status. A name
// without a wildcard that matched nothing is "no such file" of typed; a
// wildcard that matched nothing fails without a message
// beyond the summary.
int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb, const std::string& typed,
                    bool all_done);

}  // namespace vk
