// The command table: what each command takes and what its --help says.
#include "diskcli/disk_command.h"
#include "errors/error_state.h"

namespace vk {

const std::vector<DiskCommand>& disk_commands() {
    // clang-format off
    static const std::vector<DiskCommand> commands = {
        {"dir", "dir IMAGE", "list the files of the COCO disk",
         "One line a file: NAME.EXT, the file type's number and name, A (ASCII) or B\n"
         "(binary), the granules it takes and its size in bytes; then the free\n"
         "granules and their bytes.\n",
         {}, 1, 1, OP_DIRECTORY, dir_command},
        {"get", "get IMAGE PATTERN [DEST]", "copy COCO files out, byte for byte",
         "Copies every COCO file that PATTERN matches into the directory DEST (default\n"
         "the current one), or to the file DEST when one file matches and DEST is no\n"
         "directory. PATTERN is a name or a wildcard: * and ? as in *.BAS or A?.BIN,\n"
         "in any case. A file that exists already is replaced.\n",
         {}, 2, 3, OP_COPY, get_command},
        {"put", "put IMAGE FILE... [-t basic|data|ml|text] [-a|-b] [-n NAME] [--tokenize]",
         "copy files onto the COCO disk",
         "Copies each FILE onto the COCO disk under its own name (or NAME, for one\n"
         "FILE), replacing a COCO file of that name.\n"
         "  -t TYPE     the COCO file type; without it the extension decides: BAS a\n"
         "              BASIC program (0), DAT data (1), BIN machine language (2),\n"
         "              any other text (3)\n"
         "  -a, -b      mark the file ASCII or binary; without them a BASIC program\n"
         "              or data file is ASCII when it holds plain text\n"
         "  -n NAME     the COCO name for a single FILE\n"
         "  --tokenize  FILE is a BASIC program as text: store it tokenised, as a\n"
         "              BASIC program marked binary, as Disk BASIC saves it\n",
         {{"-t", true}, {"-a", false}, {"-b", false}, {"-n", true}, {"--tokenize", false}},
         2, SIZE_MAX, OP_COPY, put_command, true},
        {"erase", "erase IMAGE PATTERN", "erase COCO files",
         "Erases every COCO file that PATTERN matches (a name or a wildcard, as for\n"
         "get) and frees its granules.\n",
         {}, 2, 2, OP_ERASE, erase_command, true},
        {"format", "format IMAGE [--tracks 35|40|80] [--sides 1|2]", "format a COCO disk",
         "Formats the COCO disk: every file is gone and all 68 granules are free.\n"
         "  --tracks N  35, 40 or 80 tracks\n"
         "  --sides N   1 or 2 sides\n"
         "A missing or empty IMAGE is made in the format its name asks for (.dmk DMK,\n"
         ".vdk VDK, else JVC), with 35 tracks on one side unless the options say\n"
         "otherwise. An existing IMAGE keeps its format, and its tracks and sides\n"
         "where the options leave them open; asked for others, it is made afresh in\n"
         "its format. The Disk BASIC file system always lies on the first 35 tracks\n"
         "of side 0 (68 granules, directory on track 17).\n",
         {{"--tracks", true}, {"--sides", true}}, 1, 1, OP_FORMAT, format_command, true},
        {"list", "list IMAGE NAME", "show a BASIC program as LIST does",
         "Prints the tokenised BASIC program NAME as text, exactly as the CoCo's LIST\n"
         "shows it; a file of text (ASCII) is printed with its CRs as line ends.\n",
         {}, 2, 2, OP_VIEW, list_command},
        {"dump", "dump IMAGE NAME", "show a COCO file in hexadecimal",
         "Prints the file NAME as dump lines: the offset, 18 bytes in hexadecimal\n"
         "and the same bytes as characters.\n",
         {}, 2, 2, OP_VIEW, dump_command},
        {"check", "check IMAGE", "check the COCO disk's file system",
         "Prints every problem of the disk on its own line: granule chains that loop,\n"
         "leave the disk, end on a value Disk BASIC never writes or cross another\n"
         "file's chain; granules marked used or reserved that no file owns; entries\n"
         "with an impossible type, ASCII flag or byte count. Status 0 when the disk\n"
         "is sound, 1 when it is not.\n",
         {}, 1, 1, OP_DIRECTORY, check_command},
    };
    // clang-format on
    return commands;
}

}  // namespace vk
