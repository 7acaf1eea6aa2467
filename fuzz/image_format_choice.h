// The format step of the disk image fuzz target: one input byte chooses the
// image format the described diskette is written in.
//
//   0  JVC: the sectors as they are
//   1  VDK: the sectors after a VDK header
//   2  DMK: the sectors laid out as our format lays out tracks
//   3  DMK as for 2, then one byte of the image (at an offset the choice's
//      upper bits and the sectors give) changed, so that address marks, ID
//      fields and CRCs go wrong too
//   4  HFE: the sectors laid out as for 2, as MFM cells
//   5  HFE as for 4, then one byte changed as for 3, so that cells, sync
//      marks and the track list go wrong too
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/image_formats.h"

namespace vk::fuzz {

// The image into image, whose memory is used again from one input to the
// next.
inline void image_in_chosen_format(int choice, const test::Bytes& sectors, test::Bytes& image) {
    constexpr test::ImageKind KINDS[] = {test::ImageKind::Jvc, test::ImageKind::Vdk, test::ImageKind::Dmk,
                                         test::ImageKind::Dmk, test::ImageKind::Hfe, test::ImageKind::Hfe};
    test::image_as(KINDS[choice % 6], sectors, image);
    if (choice % 6 >= 2 && choice % 2 == 1 && !image.empty()) {
        const std::size_t at = (static_cast<std::size_t>(choice) * 2654435761u + sectors.size()) % image.size();
        image[at] = static_cast<std::uint8_t>(image[at] ^ (choice | 1));
    }
}

}  // namespace vk::fuzz
