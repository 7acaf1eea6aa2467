// Feeds arbitrary terminal input to the key decoder in chunks at arbitrary
// times, and checks that only well-formed PC keys come out: every 0 is
// followed by a scan code, nothing stays pending once its time is over.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vk::host::KeyDecoder decoder;
    std::int64_t now = 0;
    std::size_t at = 0;
    // Each chunk: one byte of elapsed time, one byte of length, the bytes.
    while (at + 2 <= size) {
        now += data[at] % 100;
        std::size_t length = data[at + 1] % 16;
        at += 2;
        if (length > size - at) length = size - at;
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
        at += length;
    }
    decoder.tick(now + vk::host::KeyDecoder::ESC_TIMEOUT_MS);
    if (decoder.deadline().has_value()) __builtin_trap();
    while (decoder.has_key()) {
        int key = decoder.take_key();
        if (key < 0 || key > 255) __builtin_trap();
        if (key == 0 && (!decoder.has_key() || decoder.take_key() == 0)) __builtin_trap();
    }
    return 0;
}
