// Temporary stand-ins for start-up steps whose modules are on their way.
#include "app/globals.h"
#include "app/pending.h"
#include "ui/dos_helpers.h"

namespace vk {

void prepare_coco_parameters() {}
void read_current_dir() { current_dir = get_current_directory(); }
void coco_release_all() {}

}  // namespace vk
