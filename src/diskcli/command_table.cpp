// The command table: what each command takes and what its --help says.
#include "diskcli/disk_command.h"
#include "errors/error_state.h"

// The lines every writing command's help ends with (a macro, so that the
// table's help texts are still single literals).
#define WAIT_HELP                                                             \
    "  --wait SECONDS  wait for another program writing IMAGE (default 10)\n" \
    "  --no-wait       fail at once when another program is writing IMAGE\n"

namespace vk {

const std::vector<DiskCommand>& disk_commands() {
    // clang-format off
    static const std::vector<DiskCommand> commands = {
        {"dir", "dir IMAGE", "list the files of the COCO disk",
         "One line a file: NAME.EXT, the file type's number and name, A (ASCII) or B\n"
         "(binary), the granules it takes and its size in bytes; then the free\n"
         "granules and their bytes.\n",
         {}, 1, 1, OP_DIRECTORY, dir_command},
        {"get", "get IMAGE PATTERN [DEST] [-l] [--no-clobber]", "copy COCO files out, byte for byte",
         "Copies every COCO file that PATTERN matches into the directory DEST (default\n"
         "the current one), or to the file DEST when one file matches and DEST is no\n"
         "directory; DEST - writes the one matching file to standard output. PATTERN\n"
         "is a name or a wildcard: * and ? as in *.BAS or A?.BIN, in any case. A file\n"
         "that exists is replaced whole once the copy is complete, keeping its\n"
         "permissions; a symbolic link is followed to its file, a device or FIFO is\n"
         "written into, a read-only file is refused.\n"
         "  -l            CR line ends become LF, whatever the file's ASCII flag\n"
         "  --no-clobber  refuse a DEST file that exists\n",
         {{"-l", false}, {"--no-clobber", false}}, 2, 3, OP_COPY, get_command},
        {"put", "put IMAGE FILE... [-t basic|data|ml|text] [-a|-b] [-n NAME] [--tokenize] [-l] [--no-clobber]",
         "copy files onto the COCO disk",
         "Copies each FILE onto the COCO disk under its own name (or NAME, for one\n"
         "FILE; FILE - is standard input and needs -n), replacing a COCO file of that\n"
         "name. A COCO name has 1 to 8 characters, then optionally a dot and up to 3\n"
         "more, none of / : * ? or a control character and no blank first; a FILE\n"
         "whose name is none is refused unless -n names it, and so are two FILEs of\n"
         "one COCO name. Nothing is written when any FILE is refused.\n"
         "  -t TYPE       the COCO file type; without it the extension decides: BAS a\n"
         "                BASIC program (0), DAT data (1), BIN machine language (2),\n"
         "                any other text (3)\n"
         "  -a, -b        mark the file ASCII or binary; without them a BASIC program\n"
         "                or data file is ASCII when it holds plain text\n"
         "  -n NAME       the COCO name for a single FILE\n"
         "  --tokenize    FILE is a BASIC program as text: store it tokenised, as a\n"
         "                BASIC program marked binary, as Disk BASIC saves it\n"
         "  -l            LF and CR LF line ends become CR\n"
         "  --no-clobber  refuse a NAME that is on the disk already\n"
         WAIT_HELP,
         {{"-t", true}, {"-a", false}, {"-b", false}, {"-n", true}, {"--tokenize", false}, {"-l", false},
          {"--no-clobber", false}},
         2, SIZE_MAX, OP_COPY, put_command, true},
        {"copy", "copy SRC-IMAGE PATTERN DEST-IMAGE [--no-clobber]", "copy COCO files from one disk to another",
         "Copies every COCO file of SRC-IMAGE that PATTERN matches (a name or a\n"
         "wildcard, as for get) onto DEST-IMAGE, with its file type and ASCII flag,\n"
         "replacing a file of that name there as put does. The images may be of any\n"
         "formats, or two drives of one HDB-DOS image; SRC-IMAGE is only read. They\n"
         "may not be the same disk. A failure leaves DEST-IMAGE as it was.\n"
         "  --no-clobber    refuse the copy when a file of a name is on DEST already\n"
         "  --wait SECONDS  wait for another program writing DEST-IMAGE (default 10)\n"
         "  --no-wait       fail at once when another program is writing DEST-IMAGE\n",
         {{"--no-clobber", false}}, 3, 3, OP_COPY, copy_command, true, nullptr, 2},
        {"erase", "erase IMAGE PATTERN", "erase COCO files",
         "Erases every COCO file that PATTERN matches (a name or a wildcard, as for\n"
         "get) and frees its granules.\n" WAIT_HELP,
         {}, 2, 2, OP_ERASE, erase_command, true},
        {"format", "format IMAGE [--tracks 35|40|80] [--sides 1|2] [--granules 68|78|156|158]",
         "format a COCO disk",
         "Formats the COCO disk: every file is gone and all its granules are free.\n"
         "  --tracks N    35, 40 or 80 tracks\n"
         "  --sides N     1 or 2 sides\n"
         "  --granules N  a granule table of 68 (the default), 78 (40 tracks) or 156\n"
         "                or 158 (80 tracks) granules; the image gets the tracks they\n"
         "                need. Only a 68-granule disk reads on a 35-track drive.\n"
         "A missing or empty IMAGE is made in the format its name asks for (.dmk DMK,\n"
         ".vdk VDK, .hfe HFE, else JVC), with 35 tracks on one side unless the options say\n"
         "otherwise. An existing IMAGE keeps its format, and its tracks and sides\n"
         "where the options leave them open; asked for others, it is made afresh in\n"
         "its format. The Disk BASIC file system lies on side 0, its directory on\n"
         "track 17.\n" WAIT_HELP,
         {{"--tracks", true}, {"--sides", true}, {"--granules", true}}, 1, 1, OP_FORMAT, format_command, true},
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
         "leave the disk or end on a value Disk BASIC never writes; granules marked\n"
         "used or reserved that no file owns; entries with an impossible type, ASCII\n"
         "flag or byte count; files with a sector that cannot be read (a bad CRC, a\n"
         "sector the image does not hold). Then notes, each after \"note: \": granules\n"
         "in two files' chains (as pictures drawn in the directory have them), a half\n"
         "of the disk kept for another system, the granules no file reaches on a disk\n"
         "that also holds OS-9 (they are OS-9's). Status 0 when the disk is sound\n"
         "(notes or not), 1 when it is not.\n",
         {}, 1, 1, OP_DIRECTORY, check_command},
        {"rename", "rename IMAGE OLD NEW", "rename a COCO file",
         "Gives the COCO file OLD the name NEW, in its place in the directory; refused\n"
         "when NEW is on the disk already or is no COCO name.\n" WAIT_HELP,
         {}, 3, 3, OP_COPY, rename_command, true},
        {"attr", "attr IMAGE PATTERN [-t basic|data|ml|text] [-a|-b]", "change file types and ASCII flags",
         "Changes the file type and the ASCII flag of every COCO file that PATTERN\n"
         "matches, in place: its bytes, granules and place stay.\n"
         "  -t TYPE  the new file type\n"
         "  -a, -b   mark it ASCII or binary\n" WAIT_HELP,
         {{"-t", true}, {"-a", false}, {"-b", false}}, 2, 2, OP_COPY, attr_command, true},
        {"free", "free IMAGE", "show the free space",
         "Prints the free granules of all the disk has (68 on most) and their bytes.\n",
         {}, 1, 1, OP_DIRECTORY, free_command},
        {"info", "info IMAGE NAME", "show a file's directory entry and granules",
         "Prints the file's 32 directory entry bytes, its type and ASCII flag, its\n"
         "granule chain and the value that ends it, its size, and for a machine\n"
         "language file the segments LOADM loads (load addresses and lengths) and\n"
         "the address it runs.\n",
         {}, 2, 2, OP_DIRECTORY, info_command},
        {"repair", "repair IMAGE [--fix]", "mend what the check finds, where that takes no guess",
         "Lists, one line each, what it would change to mend the disk, then every\n"
         "problem check would still find. It removes the entry of a file whose\n"
         "writing never finished (its last granule still reserved) and frees the\n"
         "granules of its chain; it frees granules marked used or reserved that no\n"
         "file's chain reaches. A file whose chain is sound is never changed; a\n"
         "granule in two files' chains is left to both files. On a disk\n"
         "that also holds an OS-9 file system (an identification sector in track 0,\n"
         "sector 1) granules that no file reaches are OS-9's and are kept. Status 0\n"
         "when there is nothing to do, 1 when there is.\n"
         "  --fix  make the changes; status 1 then only when a problem is left\n" WAIT_HELP,
         {{"--fix", false}}, 1, 1, OP_REPAIR, repair_command, false, "--fix"},
        {"drives", "drives IMAGE", "list the Disk BASIC drives of an HDB-DOS image",
         "One line for each drive of the HDB-DOS image IMAGE that holds a Disk BASIC\n"
         "disk: the drive's number, its files, its free granules and the disk's name\n"
         "when HDB-DOS keeps one. IMAGE:N starts at drive N, IMAGE:N+OFFSET with\n"
         "drive 0 OFFSET sectors into the image. An image that is no HDB-DOS image\n"
         "is one disk, drive 0.\n",
         {}, 1, 1, OP_DIRECTORY, drives_command, false, nullptr, 0, true},
    };
    // clang-format on
    return commands;
}

}  // namespace vk
