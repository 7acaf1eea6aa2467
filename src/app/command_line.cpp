#include "app/command_line.h"

#include "platform/drives.h"

namespace vk {

const char* const USAGE_TEXT =
    "usage: veskarot [--drive L=PATH]... [MSDOS-DRIVE [COCO-DRIVE]]\n"
    "  --drive L=PATH  drive L (A to I) is the directory PATH (an MS-DOS drive)\n"
    "                  or the COCO diskette image PATH (created by Format);\n"
    "                  PATH:N or PATH:N+OFFSET is drive N of an HDB-DOS image\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "MSDOS-DRIVE and COCO-DRIVE are drive letters (default A and B).\n";

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            line.show_help = true;
        } else if (arg == "--version") {
            line.show_version = true;
        } else if (arg == "--drive" || arg.rfind("--drive=", 0) == 0) {
            std::string value;
            if (arg == "--drive") {
                if (i + 1 >= args.size()) {
                    line.usage_error = "--drive needs L=PATH";
                    return line;
                }
                value = args[++i];
            } else {
                value = arg.substr(8);
            }
            int drive = 0;
            std::string path;
            std::string error = host::parse_drive_option(value, drive, path);
            if (error.empty()) {
                if (const std::string refused = host::mount_drive(drive, path); !refused.empty()) {
                    error = "--drive " + value + ": " + refused;
                }
            }
            if (!error.empty()) {
                line.usage_error = error;
                return line;
            }
        } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
            line.usage_error = "unknown option " + arg;
            return line;
        } else {
            break;
        }
    }
    for (; i < args.size(); ++i) line.words.push_back(args[i]);
    return line;
}

}  // namespace vk
