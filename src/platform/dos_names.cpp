#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <string_view>

#include "platform/cp437.h"

namespace vk::host {

namespace {

// Lower-case letters of code page 437 that have a capital in it.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> CP437_CAPITALS = {{
    {0x81, 0x9A},  // u diaeresis
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a diaeresis
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o diaeresis
    {0xA4, 0xA5},  // n tilde
}};

char upper_char(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
    for (const auto& [lower, capital] : CP437_CAPITALS) {
        if (byte == lower) return static_cast<char>(capital);
    }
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
        if ((lead & 0xE0) == 0xC0) length = 2;
        else if ((lead & 0xF0) == 0xE0) length = 3;
        else if ((lead & 0xF8) == 0xF0) length = 4;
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

std::optional<std::string> host_name_to_cp437(const std::string& host_name) {
    return utf8_to_cp437(host_name);
}

std::string dos_name_to_host(const std::string& cp437) {
    return cp437_to_utf8(cp437);
}

std::optional<std::string> plain_dos_name(const std::string& host_name) {
    const auto cp437 = host_name_to_cp437(host_name);
    if (!cp437 || !is_dos_83_name(*cp437)) return std::nullopt;
    return dos_upper(*cp437);
}

std::string make_short_alias(const std::string& host_name, const std::set<std::string>& taken,
                             int first_number) {
    const AliasParts parts = split_for_alias(host_name);
    for (int number = std::max(first_number, 1);; ++number) {
        std::string alias = alias_with_number(parts, number);
        if (!taken.count(alias)) return alias;
    }
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
    std::vector<std::size_t> order(host_names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });

    std::vector<std::string> names(host_names.size());
    std::set<std::string> taken;
    std::vector<std::size_t> need_alias;
    for (std::size_t index : order) {
        auto plain = plain_dos_name(host_names[index]);
        if (plain && taken.insert(*plain).second) {
            names[index] = std::move(*plain);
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
        std::string alias = make_short_alias(host_names[index], taken, number);
        number = std::stoi(alias.substr(alias.rfind('~') + 1)) + 1;
        taken.insert(alias);
        names[index] = std::move(alias);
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
