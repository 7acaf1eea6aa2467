#include "platform/terminal/key_decoder.h"

#include <array>

#include "platform/base/cp437.h"
#include "platform/terminal/scan_codes.h"

namespace vk::host {

namespace {

constexpr std::uint8_t ESC = 0x1B;
// A control sequence longer than this is junk; it is still read to its end.
constexpr std::size_t MAX_SEQUENCE = 32;

// Keys named by the final letter of CSI or SS3 sequences (xterm, VT100).
int scan_of_letter(char letter) {
    switch (letter) {
    case 'A': return SCAN_UP;
    case 'B': return SCAN_DOWN;
    case 'C': return SCAN_RIGHT;
    case 'D': return SCAN_LEFT;
    case 'H': return SCAN_HOME;
    case 'F': return SCAN_END;
    default: return 0;
    }
}

// Keys named by the number of a "CSI n ~" sequence (VT220, xterm, rxvt).
int scan_of_tilde_number(const std::string& number) {
    // clang-format off
    struct Entry { const char* number; int scan; };
    static constexpr std::array<Entry, 18> table = {{
        {"1", SCAN_HOME}, {"7", SCAN_HOME}, {"4", SCAN_END}, {"8", SCAN_END},
        {"2", SCAN_INSERT}, {"3", SCAN_DELETE}, {"5", SCAN_PGUP}, {"6", SCAN_PGDN},
        {"11", SCAN_F1}, {"12", SCAN_F2}, {"13", SCAN_F3}, {"14", SCAN_F4},
        {"15", SCAN_F5}, {"17", SCAN_F6}, {"18", SCAN_F7}, {"19", SCAN_F8},
        {"20", SCAN_F9}, {"21", SCAN_F10},
    }};
    // clang-format on
    for (const Entry& entry : table)
        if (number == entry.number) return entry.scan;
    return 0;
}

// How long a UTF-8 sequence is from its lead byte; 0 for a byte that cannot lead.
std::size_t utf8_length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool is_control(std::uint8_t byte) { return byte < 0x20 || byte >= 0x7F; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
    tick(now_ms);
    now_ = now_ms;
    for (char byte : bytes) feed_byte(static_cast<std::uint8_t>(byte));
}

void KeyDecoder::tick(std::int64_t now_ms) {
    if (pending_.empty() || now_ms - pending_since_ < ESC_TIMEOUT_MS) return;
    if (pending_.size() == 1 && static_cast<std::uint8_t>(pending_[0]) == ESC) keys_.push_back(ESC);
    pending_.clear();
}

int KeyDecoder::take_key() {
    int key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pending_since_ + ESC_TIMEOUT_MS;
}

void KeyDecoder::feed_byte(std::uint8_t byte) {
    if (pending_.empty())
        start(byte);
    else if (static_cast<std::uint8_t>(pending_[0]) == ESC)
        continue_escape(byte);
    else
        continue_utf8(byte);
}

// A byte that begins something: a key of its own, an escape sequence or a
// UTF-8 character.
void KeyDecoder::start(std::uint8_t byte) {
    if (byte == ESC || byte >= 0x80) {
        utf8_length_ = byte == ESC ? 0 : utf8_length(byte);
        if (byte >= 0x80 && utf8_length_ == 0) return;  // a stray byte of nothing
        pending_.assign(1, static_cast<char>(byte));
        pending_since_ = now_;
        return;
    }
    push_plain(byte);
}

void KeyDecoder::continue_escape(std::uint8_t byte) {
    if (pending_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            pending_ += static_cast<char>(byte);
            return;
        }
        pending_.clear();
        // ESC and a printable character is what terminals send for Alt and
        // that key, which the program has no use for: it is dropped whole.
        if (!is_control(byte)) return;
        // ESC and a control key (Enter, Tab, another ESC ...) are two keys.
        keys_.push_back(ESC);
        start(byte);
        return;
    }
    if (is_control(byte)) {
        // A control byte cuts the sequence short: drop it, keep the byte.
        pending_.clear();
        start(byte);
        return;
    }
    if (pending_[1] == 'O') {
        finish_ss3(byte);
        return;
    }
    if (pending_ == "\x1b[[") {
        // Linux console F1-F5: ESC [ [ A to ESC [ [ E.
        if (byte >= 'A' && byte <= 'E') push_extended(SCAN_F1 + (byte - 'A'));
        pending_.clear();
        return;
    }
    if (pending_ == "\x1b[" && byte == '[') {
        pending_ += '[';
        return;
    }
    if (pending_.size() < MAX_SEQUENCE) pending_ += static_cast<char>(byte);
    if (byte >= 0x40) finish_csi();  // the final byte of a control sequence
}

void KeyDecoder::continue_utf8(std::uint8_t byte) {
    if (byte < 0x80 || byte > 0xBF) {
        pending_.clear();
        start(byte);
        return;
    }
    pending_ += static_cast<char>(byte);
    if (pending_.size() < utf8_length_) return;
    std::optional<std::string> code = utf8_to_cp437(pending_);
    pending_.clear();
    if (code && code->size() == 1) keys_.push_back(static_cast<std::uint8_t>((*code)[0]));
}

// ESC [ parameters final: the keys of the table; any other sequence, or one
// with modifiers, is dropped whole.
void KeyDecoder::finish_csi() {
    std::string body = pending_.size() < MAX_SEQUENCE ? pending_.substr(2) : std::string();
    pending_.clear();
    if (body.empty()) return;
    char final_byte = body.back();
    std::string params = body.substr(0, body.size() - 1);
    int scan = 0;
    if (final_byte == '~')
        scan = scan_of_tilde_number(params);
    else if (params.empty() || params == "1")
        scan = final_byte == 'Z' ? SCAN_SHIFT_TAB : scan_of_letter(final_byte);
    if (scan != 0) push_extended(scan);
}

// ESC O letter: cursor keys in application mode, Home, End and F1-F4.
void KeyDecoder::finish_ss3(std::uint8_t final_byte) {
    pending_.clear();
    int scan = scan_of_letter(static_cast<char>(final_byte));
    if (final_byte >= 'P' && final_byte <= 'S') scan = SCAN_F1 + (final_byte - 'P');
    if (scan != 0) push_extended(scan);
}

void KeyDecoder::push_extended(int scan_code) {
    keys_.push_back(0);
    keys_.push_back(scan_code);
}

// A single-byte key: LF is Enter, DEL is Backspace, and NUL (Ctrl-@) is the
// extended key 03h as on the PC.
void KeyDecoder::push_plain(std::uint8_t byte) {
    switch (byte) {
    case 0x00: push_extended(SCAN_CTRL_AT); return;
    case 0x0A: keys_.push_back(13); return;
    case 0x7F: keys_.push_back(8); return;
    default: keys_.push_back(byte); return;
    }
}

}  // namespace vk::host
