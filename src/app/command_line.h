// The command line: --drive options, --help, --version and the two drive words.
#pragma once

#include <string>
#include <vector>

namespace vk {

struct CommandLine {
    bool show_help = false;
    bool show_version = false;
    std::string usage_error;         // non-empty: refuse with the usage text
    std::vector<std::string> words;  // the drive words after the options
};

// Splits args into options and words and mounts every --drive given.
CommandLine parse_command_line(const std::vector<std::string>& args);

extern const char* const USAGE_TEXT;

}  // namespace vk
