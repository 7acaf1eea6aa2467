// The conversion rule both sides share. Each byte is judged alone: insert
// writes a LF after every CR (an existing CR LF becomes CR LF LF), remove
// drops every LF wherever it stands. No other byte is special.
#pragma once

#include <cstdint>
#include <string>

#include "linefeed/linefeed.h"

namespace vk {

constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;

// Hands put the bytes that byte becomes; returns the line feeds added or
// removed (0 or 1).
template <class Put>
std::uint16_t convert_byte(int mode, std::uint8_t byte, Put&& put) {
    if (mode == LF_INSERT) {
        put(byte);
        if (byte != CR) return 0;
        put(LF);
        return 1;
    }
    if (byte == LF) return 1;
    put(byte);
    return 0;
}

// Refuses to convert the temporary file itself (either case): creating the
// temporary file would destroy the source while it is read, and its text
// may be the only copy an earlier conversion left. The output file cannot
// be opened.
void refuse_linefeed_temp(const std::string& name);

}  // namespace vk
