// DOS names of host files. Pure functions: a host name (UTF-8, or any bytes)
// in, a DOS name (code page 437, at most 8.3) out.
//
// A host name that fits 8.3 in DOS's character set keeps its name, upper-cased
// ("hello.bas" is HELLO.BAS). Every other host name gets a short alias in the
// usual form ("my notes.txt" is MYNOTE~1.TXT). Within one directory the names
// are unique and depend only on the host names and the names already taken,
// so the same contents always give the same names.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vk::host {

// Upper case as DOS has it for code page 437: the ASCII letters, and the
// accented letters by DOS's country case map (e acute 0x82 and i diaeresis
// 0x8B become E and I, u diaeresis 0x81 becomes 0x9A). Other bytes stay.
std::string dos_upper(const std::string& cp437);

// Whether the code page 437 byte may appear in a DOS file name (letters,
// digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and every byte above 127).
bool is_dos_name_char(unsigned char c);

// Whether the CP437 text is a DOS 8.3 name: 1 to 8 name characters, then
// optionally a period and 0 to 3 extension characters ("A." is not).
bool is_dos_83_name(const std::string& cp437);

// The host name as code page 437; nullopt when it is not UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> host_name_to_cp437(const std::string& host_name);
// The host name for a CP437 DOS name: its UTF-8 form.
std::string dos_name_to_host(const std::string& cp437);

// The DOS name of a host name that fits 8.3 in DOS's character set.
std::optional<std::string> plain_dos_name(const std::string& host_name);
// Whether plain_dos_name(host_name) is dos_name (upper-cased CP437), without
// building it for the ASCII names that cannot be: a scan of a directory of
// thousands of names for one of them costs a compare per name.
bool has_plain_dos_name(const char* host_name, const std::string& dos_name);

// A short alias "BASE~N.EXT" for host_name, not in taken (upper-cased DOS
// names), with the smallest N >= first_number that is free.
std::string make_short_alias(const std::string& host_name, const std::set<std::string>& taken, int first_number = 1);

// The DOS names of one directory's host names, index for index. In host-name
// order, a name that fits 8.3 keeps it unless an earlier host name holds it
// already (README.TXT before readme.txt); then every other name gets the
// first free alias, again in host-name order.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names);
// The same for host names that come into a directory whose other names are
// already given: no name for which taken is true is given again.
using TakenName = std::function<bool(const std::string& dos_name)>;
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names, const TakenName& taken);

// DOS wildcard matching of a find-first pattern ("*.*", "A*.BAS", "?X.*")
// against a DOS name, as DOS does it: each part padded to 8 and 3 places, '*'
// fills the rest of its part with '?', and '?' matches any character, also
// the padding. Case does not matter.
bool dos_pattern_matches(const std::string& pattern, const std::string& dos_name);

}  // namespace vk::host
