// Turns the bytes a terminal sends into key bytes as the PC keyboard delivers
// them: ordinary keys as their code (code page 437 above 127), extended keys
// as 0 and then the scan code. The decoder is pure: bytes and the time come
// from outside, so a lone ESC (no sequence follows within ESC_TIMEOUT_MS) is
// decided by the clock value given, not by waiting. Sequences the program
// has no key for (Alt keys, keys with modifiers, reports the terminal sends
// of itself) are dropped whole; none of their bytes comes out as a key.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vk::host {

class KeyDecoder {
public:
    static constexpr std::int64_t ESC_TIMEOUT_MS = 50;

    // Takes bytes that arrived at now_ms.
    void feed(std::string_view bytes, std::int64_t now_ms);
    // Settles an unfinished sequence whose time has run out: a lone ESC
    // becomes the ESC key, anything else is dropped.
    void tick(std::int64_t now_ms);
    bool has_key() const { return !keys_.empty(); }
    // The next key byte; has_key() must be true.
    int take_key();
    // When tick() settles the unfinished sequence, if there is one.
    std::optional<std::int64_t> deadline() const;

private:
    void feed_byte(std::uint8_t byte);
    void start(std::uint8_t byte);
    void continue_escape(std::uint8_t byte);
    void continue_utf8(std::uint8_t byte);
    void finish_csi();
    void finish_ss3(std::uint8_t final_byte);
    void push_extended(int scan_code);
    void push_plain(std::uint8_t byte);

    std::deque<int> keys_;
    std::string pending_;             // the unfinished sequence, from its first byte
    std::size_t utf8_length_ = 0;     // expected length when pending_ is UTF-8
    std::int64_t pending_since_ = 0;  // arrival of pending_'s first byte
    std::int64_t now_ = 0;
};

}  // namespace vk::host
