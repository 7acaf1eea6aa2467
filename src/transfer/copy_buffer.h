// The one transfer buffer both copy directions move data through.
#pragma once

#include <array>
#include <cstdint>

#include "transfer/copy.h"

namespace vk {

extern std::array<std::uint8_t, COPY_BUFFER_SIZE> copy_buffer;

}  // namespace vk
