#include "support/fake_console.h"

namespace vk::test {

int FakeConsole::read_key() {
    if (stop_before_read && stop_before_read()) throw ScriptExhausted();
    while (!keys.empty() && keys.front() == IDLE) keys.pop_front();
    if (keys.empty()) throw ScriptExhausted();
    const int key = keys.front();
    keys.pop_front();
    ++reads;
    return key;
}

bool FakeConsole::key_waiting() {
    if (keys.empty()) return false;
    if (keys.front() == IDLE) {
        keys.pop_front();
        return false;
    }
    return true;
}

}  // namespace vk::test
