// The report at the recovery point of the primary loop.
#pragma once

namespace vk {

// Releases what the abandoned operation held, closes its windows and writes
// the one line.
void show_error();

}  // namespace vk
