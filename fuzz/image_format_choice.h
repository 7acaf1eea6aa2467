// The format step of the disk image fuzz target: the input's first byte
// chooses the image format of the diskette, the rest describes it.
//
//   0  JVC: the rest as it is
//   1  VDK: the rest as the sectors, after a VDK header
//   2  DMK: the rest as the sectors, laid out as our format lays out tracks
//   3  DMK as for 2, then the byte at the offset that the next three input
//      bytes give (modulo the image size) changed by the fourth, so that
//      address marks, ID fields and CRCs go wrong too; the sectors follow
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/image_formats.h"

namespace vk::fuzz {

inline test::Bytes image_in_chosen_format(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const int choice = data[0] % 4;
    if (choice == 0) return test::Bytes(data + 1, data + size);
    if (choice == 1) return test::image_as(test::ImageKind::Vdk, test::Bytes(data + 1, data + size));
    const std::size_t skip = choice == 3 ? 5 : 1;
    test::Bytes image = test::image_as(test::ImageKind::Dmk, test::Bytes(data + (size < skip ? size : skip), data + size));
    if (choice == 3 && size >= skip) {
        const std::size_t at = static_cast<std::size_t>(data[1] | data[2] << 8 | data[3] << 16) % image.size();
        image[at] = static_cast<std::uint8_t>(image[at] ^ data[4]);
    }
    return image;
}

}  // namespace vk::fuzz
