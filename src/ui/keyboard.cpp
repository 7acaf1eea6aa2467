#include "ui/keyboard.h"

#include "platform/console.h"

namespace vk {

int key_read() {
    const int key = host::keyboard_read();
    return key == 26 ? -1 : key;
}

}  // namespace vk
