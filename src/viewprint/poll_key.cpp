#include "viewprint/poll_key.h"

#include "errors/ending_signal.h"
#include "platform/console.h"
#include "ui/keyboard.h"

namespace vk {

namespace {

// Turns the first code key_read gave into poll_key's answer.
int key_answer(int key) {
    if (key == 0) {
        key_read();  // the scan code of an extended key
        return 0;
    }
    return key;
}

}  // namespace

int poll_key_asking() {
    abort_on_ending_signal();
    if (!host::keyboard_waiting()) return -1;
    return key_answer(key_read());
}

int wait_key() {
    for (;;) {
        const int key = key_read();
        if (key >= 0) return key_answer(key);
    }
}

}  // namespace vk
