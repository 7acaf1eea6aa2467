// The ASCII flag that Disk BASIC gives a file by what it holds. A BASIC
// program saved tokenised begins with 0xFF and the program's length (high
// byte first) and is flagged 0x00; one saved with SAVE "X",A, like a
// sequential data file, is plain text and flagged 0xFF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vk {

constexpr std::uint8_t COCO_FLAG_BINARY = 0x00;
constexpr std::uint8_t COCO_FLAG_ASCII = 0xFF;

// True when content begins as a tokenised BASIC program does: 0xFF, then a
// 16-bit length that the rest of the content holds.
bool looks_tokenised_basic(std::span<const std::uint8_t> content);
// True when every byte is printable ASCII, a tab, CR, LF or form feed (an
// empty file counts as text).
bool looks_like_text(std::span<const std::uint8_t> content);
// The flag for a file of this COCO type with this content: types 0 (BASIC)
// and 1 (data) by content (text is ASCII, anything else binary), type 3
// (text) always ASCII, type 2 (machine language) always binary.
std::uint8_t coco_ascii_flag_for(int type, std::span<const std::uint8_t> content);

// The same judgement of a file that passes block by block (a copy): feed
// every block in order, then ask for the flag.
struct AsciiFlagScan {
    std::array<std::uint8_t, 3> head{};  // the first three bytes
    std::size_t size = 0;                // bytes fed so far
    bool text = true;                    // every byte so far is text
};
void ascii_flag_feed(AsciiFlagScan& scan, std::span<const std::uint8_t> block);
std::uint8_t ascii_flag_of(const AsciiFlagScan& scan, int type);

}  // namespace vk
