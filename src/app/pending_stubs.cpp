// Temporary stand-ins for start-up steps whose modules are on their way.
#include "app/pending.h"

namespace vk {

void load_configuration() {}

}  // namespace vk
