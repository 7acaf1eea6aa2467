// DOS rename (56h) over the host layer's file services, for the tests that
// rename behind the program's back as a user's other program would: the
// program itself renames no MS-DOS file.
#pragma once

#include <string>

namespace vk::host {

// 5 when the new name is taken, 17 across drives; a directory is renamed in
// place only.
int dos_rename(const std::string& from, const std::string& to);

}  // namespace vk::host
