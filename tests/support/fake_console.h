// A console for tests: keys come from a script, the screen stays in the
// model, and what the program writes on the DOS console is kept.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal/console.h"

namespace vk::test {

// Thrown when the program waits for a key the script does not have.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran out while the program waited for a key") {}
};

class FakeConsole : public host::Console {
public:
    // A script entry that makes one "is a key waiting" poll answer no.
    static constexpr int IDLE = -1000;

    std::string open() override {
        open_ = true;
        return refusal;
    }
    void close() override { open_ = false; }
    void present(const host::TextScreen&) override { ++presents; }
    int read_key() override;
    bool key_waiting() override;
    void beep() override { ++beeps; }
    void write_console(const std::string& text) override { console_text += text; }
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    bool has_colour() const override { return colour; }

    void push(int key) { keys.push_back(key); }
    bool is_open() const { return open_; }

    std::deque<int> keys;
    // Asked before each key is read: true ends the script there, as if it
    // had run out (a test that stops where something happened).
    std::function<bool()> stop_before_read;
    std::string console_text;
    std::string refusal;  // what open() answers
    bool colour = true;
    int beeps = 0;
    int presents = 0;
    int suspends = 0;
    int resumes = 0;
    int reads = 0;

private:
    bool open_ = false;
};

}  // namespace vk::test
