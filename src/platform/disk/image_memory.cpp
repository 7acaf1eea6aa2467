#include "platform/disk/image_memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vk::host {

namespace {

long long end_of(const std::pair<const long long, std::vector<std::uint8_t>>& run) {
    return run.first + static_cast<long long>(run.second.size());
}

}  // namespace

void ImageMemory::enable(bool on) {
    enabled_ = on;
    if (!on) forget();
}

bool ImageMemory::recall(long long offset, std::uint8_t* buffer, std::size_t count) const {
    if (!enabled_ || count == 0) return false;
    auto run = runs_.upper_bound(offset);
    if (run == runs_.begin()) return false;
    --run;
    if (end_of(*run) < offset + static_cast<long long>(count)) return false;
    std::memcpy(buffer, run->second.data() + (offset - run->first), count);
    return true;
}

// The new bytes join every run they overlap or touch into one: the first
// such run grows when it starts at or before them (so bytes read one after
// another grow one run in place), else a run starts at offset.
void ImageMemory::keep(long long offset, const std::uint8_t* bytes, std::size_t count) {
    if (!enabled_ || count == 0) return;
    const long long end = offset + static_cast<long long>(count);
    auto base = runs_.upper_bound(offset);
    if (base != runs_.begin() && end_of(*std::prev(base)) >= offset) --base;
    if (base == runs_.end() || base->first > offset)
        base = runs_.emplace_hint(base, offset, std::vector<std::uint8_t>{});
    std::vector<std::uint8_t>& kept = base->second;
    const long long start = base->first;
    kept_bytes_ -= static_cast<long long>(kept.size());
    if (end - start > static_cast<long long>(kept.size())) kept.resize(static_cast<std::size_t>(end - start));
    for (auto next = std::next(base); next != runs_.end() && next->first <= end;) {
        const long long next_end = end_of(*next);
        if (next_end - start > static_cast<long long>(kept.size()))
            kept.resize(static_cast<std::size_t>(next_end - start));
        std::copy(next->second.begin(), next->second.end(), kept.begin() + (next->first - start));
        kept_bytes_ -= static_cast<long long>(next->second.size());
        next = runs_.erase(next);
    }
    std::memcpy(kept.data() + (offset - start), bytes, count);
    kept_bytes_ += static_cast<long long>(kept.size());
    if (kept_bytes_ > LIMIT_BYTES) enable(false);
}

void ImageMemory::forget() {
    runs_.clear();
    kept_bytes_ = 0;
}

}  // namespace vk::host
