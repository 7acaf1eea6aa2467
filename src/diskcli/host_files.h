// Whole files on the host side of a copy, and the line ends of text moved
// between the host (LF, or CR LF) and the COCO (CR).
#pragma once

#include "diskcli/coco_files.h"

namespace vk {

// The name of standard input or output where a file is named.
inline constexpr const char* STANDARD_STREAM = "-";

// The file's bytes ("-": standard input); a file that cannot be read ends
// the command with what is wrong with it.
ByteVector read_host_file(const std::string& path);
// Writes bytes to path whole, through the platform's host file writer (a
// regular file is replaced only once the new one is complete; links,
// devices and FIFOs are written as cp writes them). no_clobber refuses an
// existing path. A failure ends the command naming path.
void write_host_file(const std::string& path, const ByteVector& bytes, bool no_clobber);

// Host line ends (LF or CR LF) as CR.
ByteVector host_lines_to_coco(const ByteVector& bytes);
// CR line ends as LF.
ByteVector coco_lines_to_host(const ByteVector& bytes);

}  // namespace vk
