#include "platform/dos/dos_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "platform/base/cp437.h"

namespace vk::host {

namespace {

// Upper case of the bytes 80h to FFh as DOS's country case map gives it for
// code page 437: a, o and u diaeresis, a ring, ae, c cedilla and n tilde
// become their capitals; every other accented letter becomes its plain ASCII
// capital, e acute too (E, not 90h); the other bytes stay.
constexpr std::array<std::uint8_t, 128> CP437_UPPER = {
    0x80, 0x9A, 0x45, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,  // 80h
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // 90h
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,  // A0h
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,  // B0h
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // C0h
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // D0h
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,  // E0h
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,  // F0h
};

char upper_char(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
    if (byte >= 0x80) return static_cast<char>(CP437_UPPER[byte - 0x80u]);
    return c;
}

// The host name as CP437 with '_' for every byte sequence that is not UTF-8
// or has no CP437 character: the raw material of an alias.
std::string host_name_to_cp437_lossy(const std::string& host_name) {
    std::string out;
    std::size_t i = 0;
    while (i < host_name.size()) {
        const auto lead = static_cast<std::uint8_t>(host_name[i]);
        std::size_t length = 1;
        if ((lead & 0xE0) == 0xC0)
            length = 2;
        else if ((lead & 0xF0) == 0xE0)
            length = 3;
        else if ((lead & 0xF8) == 0xF0)
            length = 4;
        std::size_t end = i + 1;
        while (end < host_name.size() && end < i + length &&
               (static_cast<std::uint8_t>(host_name[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const auto piece = utf8_to_cp437(host_name.substr(i, end - i));
        out += piece && piece->size() == 1 ? *piece : std::string("_");
        i = end;
    }
    return out;
}

// An alias part: blanks and periods dropped, other characters DOS refuses
// replaced by '_'.
std::string alias_part(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '.') continue;
        out += is_dos_name_char(static_cast<unsigned char>(c)) ? c : '_';
    }
    return out;
}

struct AliasParts {
    std::string base;
    std::string ext;
};

AliasParts split_for_alias(const std::string& host_name) {
    std::string text = dos_upper(host_name_to_cp437_lossy(host_name));
    text.erase(0, text.find_first_not_of('.'));
    const auto dot = text.rfind('.');
    AliasParts parts;
    if (dot == std::string::npos) {
        parts.base = alias_part(text);
    } else {
        parts.base = alias_part(std::string_view(text).substr(0, dot));
        parts.ext = alias_part(std::string_view(text).substr(dot + 1)).substr(0, 3);
    }
    if (parts.base.empty()) parts.base.assign(1, '_');
    return parts;
}

std::string alias_with_number(const AliasParts& parts, int number) {
    std::string tail = std::to_string(number);
    tail.insert(tail.begin(), '~');
    const std::size_t keep = tail.size() < 8 ? 8 - tail.size() : 0;
    std::string alias = parts.base.substr(0, keep) + tail;
    if (!parts.ext.empty()) alias += "." + parts.ext;
    return alias;
}

// The first alias of parts that is not taken, from number on (at least 1);
// number ends as the alias's own number.
template <typename InUse>
std::string free_alias(const AliasParts& parts, const InUse& in_use, int& number) {
    for (number = std::max(number, 1);; ++number) {
        std::string alias = alias_with_number(parts, number);
        if (!in_use(alias)) return alias;
    }
}

// The 8 + 3 places of a name or pattern, without padding.
void split_83(const std::string& name, std::string& base, std::string& ext) {
    if (name == "." || name == "..") {
        base = name;
        ext.clear();
        return;
    }
    const auto dot = name.find('.');
    base = name.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool part_matches(const std::string& pattern, const std::string& name, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        const char p = i < pattern.size() ? pattern[i] : ' ';
        if (p == '*') return true;
        if (p == '?') continue;
        const char n = i < name.size() ? name[i] : ' ';
        if (p != n) return false;
    }
    return true;
}

}  // namespace

std::string dos_upper(const std::string& cp437) {
    std::string out = cp437;
    for (char& c : out) c = upper_char(c);
    return out;
}

bool is_dos_name_char(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_dos_83_name(const std::string& cp437) {
    const auto dot = cp437.find('.');
    const std::string_view text(cp437);
    const auto base = text.substr(0, dot);
    const auto ext = dot == std::string::npos ? std::string_view() : text.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    const auto valid = [](char c) { return is_dos_name_char(static_cast<unsigned char>(c)); };
    return std::all_of(base.begin(), base.end(), valid) && std::all_of(ext.begin(), ext.end(), valid);
}

std::optional<std::string> host_name_to_cp437(const std::string& host_name) { return utf8_to_cp437(host_name); }

std::string dos_name_to_host(const std::string& cp437) { return cp437_to_utf8(cp437); }

std::optional<std::string> plain_dos_name(const std::string& host_name) {
    // ASCII is the same in code page 437: most names need no conversion.
    if (std::all_of(host_name.begin(), host_name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        if (!is_dos_83_name(host_name)) return std::nullopt;
        return dos_upper(host_name);
    }
    const auto cp437 = host_name_to_cp437(host_name);
    if (!cp437 || !is_dos_83_name(*cp437)) return std::nullopt;
    return dos_upper(*cp437);
}

bool has_plain_dos_name(const char* host_name, const std::string& dos_name) {
    std::size_t at = 0;
    for (; host_name[at] != '\0'; ++at) {
        const char c = host_name[at];
        // A byte above 127 is part of a longer UTF-8 character, which may
        // upper-case to a plain ASCII capital (e acute is E): the full rule.
        if (static_cast<unsigned char>(c) >= 0x80) return plain_dos_name(host_name) == dos_name;
        if (at >= dos_name.size() || upper_char(c) != dos_name[at]) return false;
    }
    // An ASCII name is its DOS name upper-cased, when it is 8.3 at all.
    return at == dos_name.size() && plain_dos_name(host_name) == dos_name;
}

std::string make_short_alias(const std::string& host_name, const std::set<std::string>& taken, int first_number) {
    const auto in_use = [&](const std::string& alias) { return taken.count(alias) != 0; };
    return free_alias(split_for_alias(host_name), in_use, first_number);
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
    return assign_dos_names(host_names, [](const std::string&) { return false; });
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names, const TakenName& taken) {
    std::vector<std::size_t> order(host_names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });

    // The names given so far, as views of their places in names (which
    // never move: names is sized once).
    std::vector<std::string> names(host_names.size());
    std::unordered_set<std::string_view> given;
    given.reserve(host_names.size());
    const auto in_use = [&](const std::string& name) {
        return given.count(std::string_view(name)) != 0 || taken(name);
    };
    std::vector<std::size_t> need_alias;
    for (std::size_t index : order) {
        auto plain = plain_dos_name(host_names[index]);
        if (plain && !in_use(*plain)) {
            names[index] = std::move(*plain);
            given.insert(std::string_view(names[index]));
        } else {
            need_alias.push_back(index);
        }
    }
    // Numbers already tried for one base and extension: a directory of
    // thousands of similar long names stays linear.
    std::map<std::string, int> next_number;
    for (std::size_t index : need_alias) {
        const AliasParts parts = split_for_alias(host_names[index]);
        int& number = next_number[parts.base.substr(0, 6) + "." + parts.ext];
        names[index] = free_alias(parts, in_use, number);
        ++number;
        given.insert(std::string_view(names[index]));
    }
    return names;
}

bool dos_pattern_matches(const std::string& pattern, const std::string& dos_name) {
    std::string pattern_base, pattern_ext, name_base, name_ext;
    split_83(dos_upper(pattern), pattern_base, pattern_ext);
    split_83(dos_upper(dos_name), name_base, name_ext);
    return part_matches(pattern_base, name_base, 8) && part_matches(pattern_ext, name_ext, 3);
}

}  // namespace vk::host
