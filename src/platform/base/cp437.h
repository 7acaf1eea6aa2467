// Code page 437, the PC's character set, to and from Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vk::host {

// The Unicode code point that shows the CP437 byte (0 shows as a blank).
char32_t cp437_to_unicode(std::uint8_t byte);
// The CP437 byte for a code point, if the code page has one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// A CP437 byte string as UTF-8, and back. from_utf8 fails (nullopt) on
// invalid UTF-8 or a character CP437 lacks. Bytes below 128 are ASCII both ways.
std::string cp437_to_utf8(const std::string& text);
std::optional<std::string> utf8_to_cp437(const std::string& text);

}  // namespace vk::host
