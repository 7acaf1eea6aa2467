// What the commands share on the COCO side: whole files, the names of the
// loaded directory's records and the wildcard runs over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "errors/error_state.h"
#include "transfer/wildcard.h"

namespace vk {

using ByteVector = std::vector<std::uint8_t>;

// The whole COCO file, read through a file slot.
ByteVector read_coco_bytes(const std::string& name);

// The name of dir_store.work_record's COCO file: its name and extension with their
// trailing blanks cut, a blank inside kept ("TALK COM.BAS").
std::string work_record_coco_name();

// A command's pattern: the wildcard's text as the run takes and shows it
// ("*.bas" gives "????????.BAS"), and whether it holds a wildcard at all.
struct CocoPattern {
    std::string text;
    bool wildcard = false;
};
CocoPattern coco_pattern(const std::string& typed);

// Loads the COCO directory into the store and counts the files pattern
// matches.
int count_coco_matches(const CocoPattern& pattern);

// After a run: the summary line for a wildcard, and the status. A name
// without a wildcard that matched nothing is "Selected file not found"
// with phrase; a wildcard that matched nothing fails without a message
// beyond the summary.
int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb, Phrase phrase,
                    bool all_done);

}  // namespace vk
