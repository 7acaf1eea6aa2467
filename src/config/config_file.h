// The configuration file: the two drives, the six attributes of the colour
// scheme and the two box types, as ten 16-bit little-endian words.
#pragma once

namespace vk {

// Without drive or directory: the file in the current directory of the
// current DOS drive at the moment of loading or saving.
constexpr const char* CONFIG_FILE_NAME = "VESKAROT.CFG";
constexpr int CONFIG_WORDS = 10;
constexpr int CONFIG_FILE_BYTES = CONFIG_WORDS * 2;

// Replaces the settings by those of the file and sets settings.config_loaded. No file:
// nothing changes. A damaged file ends the program with status 1.
void load_configuration();
// Writes the settings in force to the file and says so on the message line.
void save_configuration();

}  // namespace vk
