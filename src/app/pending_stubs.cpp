// Temporary stand-ins for start-up steps whose modules are on their way.
#include "app/globals.h"
#include "app/pending.h"
#include "ui/dos_helpers.h"

namespace vk {

void read_current_dir() { current_dir = get_current_directory(); }

}  // namespace vk
