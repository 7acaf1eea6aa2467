#include "platform/disk/hdb_drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/base/host_paths.h"
#include "platform/disk/disk_image.h"

namespace vk::host {

namespace {

// Offsets above this many sectors (a terabyte) are no hard disk's.
constexpr long long MAX_OFFSET_SECTORS = 0xFFFFFFFFLL;

constexpr std::size_t TABLE_GRANULES = 68;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number text spells in base (10 or 16), or -1 when text is empty, holds
// another character or exceeds limit.
long long number_of(const std::string& text, int base, long long limit) {
    if (text.empty()) return -1;
    long long value = 0;
    for (char c : text) {
        const int digit = base == 10 ? (is_digit(c) ? c - '0' : -1) : hex_value(c);
        if (digit < 0) return -1;
        value = value * base + digit;
        if (value > limit) return limit + 1;
    }
    return value;
}

// The offset after "+": decimal, or hexadecimal after 0x; -1 when it is
// neither.
long long offset_of(const std::string& text, long long limit) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return number_of(text.substr(2), 16, limit);
    }
    return std::all_of(text.begin(), text.end(), is_digit) ? number_of(text, 10, limit) : -1;
}

// A granule table as Disk BASIC leaves it: free, a link, a last granule or
// reserved, in each of the 68 bytes; not all zero, as no table is (every
// granule linking to granule 0).
bool granule_table_like(const std::uint8_t* table, std::size_t step) {
    bool zero = true;
    for (std::size_t i = 0; i < TABLE_GRANULES; ++i) {
        const std::uint8_t value = table[i * step];
        if (!(value < TABLE_GRANULES || (value >= 0xC0 && value <= 0xC9) || value >= 0xFE)) return false;
        zero = zero && value == 0;
    }
    return !zero;
}

bool all_zero(const std::uint8_t* bytes, std::size_t step) {
    for (std::size_t i = 0; i < 256; ++i) {
        if (bytes[i * step] != 0) return false;
    }
    return true;
}

// Where the 256 bytes of a sector lie in its 512: from first, every step-th
// byte; the others hold zeros.
struct HalfSectorLayout {
    std::size_t first;
    std::size_t step;
    std::size_t filler;  // the first byte of the zeros
};
constexpr HalfSectorLayout HALF_SECTOR_LAYOUTS[] = {
    {0, 1, 256},  // the first half
    {256, 1, 0},  // the second half
    {0, 2, 1},    // the even bytes, as an 8-bit interface reads them
    {1, 2, 0},    // the odd bytes
};

}  // namespace

std::string parse_image_name(const std::string& text, ImageName& name) {
    name = ImageName{text, -1, 0};
    if (path_exists(text)) return "";
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return "";
    const std::string spec = text.substr(colon + 1);
    const std::size_t plus = spec.find('+');
    const std::string number = spec.substr(0, plus);
    if (number.empty() || !std::all_of(number.begin(), number.end(), is_digit)) return "";
    long long offset = 0;
    if (plus != std::string::npos) {
        offset = offset_of(spec.substr(plus + 1), MAX_OFFSET_SECTORS);
        if (offset < 0) return "";
    }
    const long long drive = number_of(number, 10, HDB_DRIVE_COUNT);
    if (drive >= HDB_DRIVE_COUNT) return "the HDB-DOS drive must be 0 to 255";
    if (offset > MAX_OFFSET_SECTORS) return "the HDB-DOS offset is too large";
    name = ImageName{text.substr(0, colon), static_cast<int>(drive), offset};
    return "";
}

bool is_hdb_image_size(std::uintmax_t file_size) {
    return file_size >= 2 * HDB_DRIVE_BYTES && file_size % HDB_DRIVE_BYTES == 0;
}

ImageWindow image_window(const ImageName& name, std::uintmax_t file_size, bool another_format) {
    if (name.hdb_drive >= 0) {
        return ImageWindow{name.hdb_drive, name.hdb_drive * HDB_DRIVE_BYTES + name.offset_sectors * 256,
                           HDB_DRIVE_BYTES};
    }
    if (is_hdb_image_size(file_size) && !another_format) return ImageWindow{0, 0, HDB_DRIVE_BYTES};
    return ImageWindow{};
}

// Only a regular file is read, without waiting (see ImageFile::open).
ImageWindow image_window_now(const ImageName& name) {
    struct stat info {};
    if (::stat(name.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return image_window(name, 0);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (name.hdb_drive >= 0 || !is_hdb_image_size(size)) return image_window(name, size);
    std::uint8_t start[256] = {};
    const int fd = ::open(name.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool read_start = fd >= 0 && ::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start);
    if (fd >= 0) (void)::close(fd);  // read only
    const bool another_format = read_start && &image_format_of(size, start) != &jvc_image_format;
    return image_window(name, size, another_format);
}

int hdb_drives_held(std::uintmax_t file_size, long long offset_sectors) {
    const auto base = static_cast<std::uintmax_t>(offset_sectors) * 256;
    if (file_size <= base) return 0;
    const std::uintmax_t drives = (file_size - base) / HDB_DRIVE_BYTES;
    return drives > HDB_DRIVE_COUNT ? HDB_DRIVE_COUNT : static_cast<int>(drives);
}

bool is_hdb_image_of_512_byte_sectors(std::uintmax_t file_size,
                                      std::span<const std::uint8_t, HDB_WIDE_TRACK_BYTES> wide_track) {
    if (file_size == 0 || file_size % (2 * HDB_DRIVE_BYTES) != 0) return false;
    for (const HalfSectorLayout& layout : HALF_SECTOR_LAYOUTS) {
        bool zeros = true;
        for (std::size_t sector = 0; sector < 18 && zeros; ++sector) {
            zeros = all_zero(wide_track.data() + sector * 512 + layout.filler, layout.step);
        }
        if (zeros && granule_table_like(wide_track.data() + 512 + layout.first, layout.step)) return true;
    }
    return false;
}

}  // namespace vk::host
