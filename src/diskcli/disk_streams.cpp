#include "diskcli/disk_streams.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace vk {

namespace {

// What a descriptor keeps before it hands it on.
constexpr std::size_t KEPT_MAX = 64 * 1024;

bool write_whole(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t done = ::write(fd, text.data(), text.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

template <typename Number>
void write_number(TextOut& out, Number value) {
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace

TextOut& TextOut::operator<<(std::string_view text) {
    write(text);
    return *this;
}
TextOut& TextOut::operator<<(const char* text) { return *this << std::string_view(text); }
TextOut& TextOut::operator<<(const std::string& text) { return *this << std::string_view(text); }
TextOut& TextOut::operator<<(char c) { return *this << std::string_view(&c, 1); }
TextOut& TextOut::operator<<(long long value) {
    write_number(*this, value);
    return *this;
}
TextOut& TextOut::operator<<(unsigned long long value) {
    write_number(*this, value);
    return *this;
}

void FdTextOut::write(std::string_view text) {
    if (tied_ != nullptr) {
        (void)tied_->flush();
        if (good_ && !write_whole(fd_, text)) good_ = false;
        return;
    }
    kept_ += text;
    if (kept_.size() > KEPT_MAX) (void)flush();
}

bool FdTextOut::flush() {
    if (good_ && !write_whole(fd_, kept_)) good_ = false;
    kept_.clear();
    return good_;
}

ByteVector FdTextIn::read_all(bool& ok) {
    ByteVector bytes;
    ok = true;
    std::uint8_t block[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd_, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            return bytes;
        }
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), block, block + got);
    }
}

ByteVector StringTextIn::read_all(bool& ok) {
    ok = true;
    ByteVector bytes(text_.begin(), text_.end());
    text_.clear();
    return bytes;
}

}  // namespace vk
