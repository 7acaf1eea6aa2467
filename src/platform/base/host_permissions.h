// What the host's permissions allow this process.
#pragma once

struct stat;

namespace vk::host {

// Read-only as DOS shows it: the user the program runs as has no write
// permission by the file's mode bits (the owner's bits for root, who could
// write anyway).
bool lacks_write_permission(const struct stat& info);

}  // namespace vk::host
