// Temporary stand-ins for start-up steps whose modules are on their way.
#include "app/globals.h"
#include "app/pending.h"
#include "ui/dos_helpers.h"

namespace vk {

void load_configuration() {}
void prepare_coco_parameters() {}
void coco_release_all() {}

}  // namespace vk
