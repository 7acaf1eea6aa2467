// The keyboard poll of the view and print loops: it never waits.
#pragma once

#include "platform/console.h"

namespace vk {

// poll_key once the keyboard may have a key: asks the console.
int poll_key_asking();

// -1 when no key is waiting (Ctrl-Z, which key_read gives as -1, counts as
// none); 0 for an extended key, whose second code is read and dropped;
// otherwise the key's code (ESC = 27). No key can be waiting yet when the
// last ask was a moment ago: that answer costs a count, so the loops may
// poll between any two bytes.
inline int poll_key() {
    if (host::keyboard_quiet()) return -1;
    return poll_key_asking();
}

// Waits until poll_key would answer 0 or more and returns that answer: any
// key but Ctrl-Z ends the wait, an extended key's second code is dropped.
// It waits inside the console instead of spinning on poll_key.
int wait_key();

}  // namespace vk
