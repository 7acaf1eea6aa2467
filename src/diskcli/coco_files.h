// What the commands share on the COCO side: whole files, the names of the
// loaded directory's records and the wildcard runs over them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transfer/wildcard.h"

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

// Loads the COCO directory into the store and counts the files pattern
// matches.
int count_coco_matches(const CocoPattern& pattern);

// After a run: the summary line for a wildcard, and the status. A name
// without a wildcard that matched nothing is "no such file" of typed; a
// wildcard that matched nothing fails without a message
// beyond the summary.
int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb,
                    const std::string& typed, bool all_done);

}  // namespace vk
