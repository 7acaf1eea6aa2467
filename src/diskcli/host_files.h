// Whole files on the host side of a copy. A file written replaces its
// destination only once it is complete, so a failed copy leaves whatever
// was there before.
#pragma once

#include <filesystem>

#include "diskcli/coco_files.h"

namespace vk {

// The file's bytes; a file that cannot be read is "Selected file not found".
ByteVector read_host_file(const std::filesystem::path& path);
// Writes bytes to path through a temporary file beside it: "Unable to open
// output file" when that cannot be made, "Output disk is full" when the
// bytes do not all go out.
void write_host_file(const std::filesystem::path& path, const ByteVector& bytes);

}  // namespace vk
