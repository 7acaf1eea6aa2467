// What the commands share on the COCO side: whole files, the listing of the
// diskette's files and the wildcard runs over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cocofs/coco_record.h"
#include "cocofs/coco_wildcard.h"
#include "errors/error_state.h"

namespace vk {

using ByteVector = std::vector<std::uint8_t>;

// The whole COCO file, read through a file slot.
ByteVector read_coco_bytes(const std::string& name);

// The files of the mounted diskette in directory order (none on a diskette
// that is not a Disk BASIC diskette).
std::vector<CocoRecord> coco_listing();

// The name of a record's COCO file: its name and extension with their
// trailing blanks cut, a blank inside kept ("TALK COM.BAS").
std::string coco_record_name(const CocoRecord& record);

// A command's pattern: the wildcard's text as the run takes and shows it
// ("*.bas" gives "????????.BAS"), and whether it holds a wildcard at all.
struct CocoPattern {
    std::string text;
    bool wildcard = false;
};
CocoPattern coco_pattern(const std::string& typed);

// The records of listing that pattern matches, in their order.
std::vector<CocoRecord> coco_matches(const std::vector<CocoRecord>& listing, const CocoPattern& pattern);

// Runs operation on each record of matches; it returns whether it did the file.
WildcardRun run_on_matches(const std::vector<CocoRecord>& matches, int (*operation)(const CocoRecord& record));

// After a run: the summary line for a wildcard, and the status. A name
// without a wildcard that matched nothing is "Selected file not found"
// with phrase; a wildcard that matched nothing fails without a message
// beyond the summary.
int finish_coco_run(const CocoPattern& pattern, const WildcardRun& run, const char* verb, Phrase phrase,
                    bool all_done);

}  // namespace vk
