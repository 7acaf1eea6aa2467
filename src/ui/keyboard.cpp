#include "ui/keyboard.h"

#include "errors/ending_signal.h"
#include "platform/disk/disk_operation.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"

namespace vk {

// A request to end the program ends the operation instead of the key (the
// console's wait for a key returns when one comes).
int key_read() {
    // An operation runs from one key read to the next: the images it opened
    // are closed, and the next one sees what the disk holds then.
    host::end_disk_operation();
    abort_on_ending_signal();
    const int key = host::keyboard_read();
    // What the user does next is a new operation: the host directories may
    // have changed while the program waited.
    host::dos_begin_operation();
    abort_on_ending_signal();
    return key == 26 ? -1 : key;
}

}  // namespace vk
