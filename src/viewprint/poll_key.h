// The keyboard poll of the view and print loops: it never waits.
#pragma once

namespace vk {

// -1 when no key is waiting (Ctrl-Z, which key_read gives as -1, counts as
// none); 0 for an extended key, whose second code is read and dropped;
// otherwise the key's code (ESC = 27).
int poll_key();

// Waits until poll_key would answer 0 or more and returns that answer: any
// key but Ctrl-Z ends the wait, an extended key's second code is dropped.
// It waits inside the console instead of spinning on poll_key.
int wait_key();

}  // namespace vk
