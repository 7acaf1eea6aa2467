// What an operation that holds an image's write lock has read of the image
// or written to it, kept so that reading the same bytes again (the granule
// table and the directory, which the file system reads anew for every file)
// costs no read of the file. Only the lock holder may keep them: no other
// program writes the image while it holds the lock, and every change of its
// own goes through here too. Without the lock another writer may change the
// image between two reads, and nothing is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace vk::host {

class ImageMemory {
public:
    // Beyond this many bytes the memory gives up and forgets everything:
    // far more than a diskette, so only a very large image (a hard disk of
    // many drives) read end to end under the lock reaches it.
    static constexpr long long LIMIT_BYTES = 32LL << 20;

    // Whether bytes are kept at all (off: recall never succeeds).
    void enable(bool on);
    bool enabled() const { return enabled_; }

    // Copies [offset, offset + count) into buffer when every byte of it is
    // kept; false leaves buffer alone.
    bool recall(long long offset, std::uint8_t* buffer, std::size_t count) const;
    // These bytes are now what the image holds at offset.
    void keep(long long offset, const std::uint8_t* bytes, std::size_t count);
    // The image changed in a way the memory cannot follow (its size).
    void forget();

    long long kept_bytes() const { return kept_bytes_; }

private:
    bool enabled_ = false;
    // Runs of kept bytes by their first offset; no two overlap or touch.
    std::map<long long, std::vector<std::uint8_t>> runs_;
    long long kept_bytes_ = 0;
};

}  // namespace vk::host
