#include <optional>

#include "errors/error_state.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/zones.h"
#include "viewprint/menu_loops.h"
#include "viewprint/output_mode.h"
#include "viewprint/poll_key.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"
#include "viewprint/source_file.h"

namespace vk {

namespace {

constexpr char LF = 10;
constexpr char CR = 13;

// Prints one byte of the file as the mode and the side want it. A COCO line
// ends with CR alone, so a LF goes first and the printer gets CR LF CR; the
// CR LF of an MS-DOS line reaches it as CR CR LF.
void print_byte(Side side, int mode, std::uint8_t b) {
    if (mode == DUMP_MODE) {
        print_dump_byte(b);
        return;
    }
    if (side == Side::COCO && b == CR) printer_write_byte(LF);
    printer_write_byte(static_cast<char>(b));
}

}  // namespace

void print_one_file(Side side, int mode) {
    const std::optional<std::string> name = pick_side_file(side);
    if (name) print_file(side, mode, *name);
}

void print_file(Side side, int mode, const std::string& name) {
    SourceFile file;
    source_open(file, side, name);
    printer_start_job();
    print_header(name);
    // The heading goes to the printer at once: one that cannot be reached
    // is found before the file is read.
    bool aborted = !printer_catch_up();
    try {
        while (!aborted) {
            const int b = source_read_byte(file);
            if (b < 0) break;
            aborted = poll_key() == KEY_ESC;
            if (aborted) break;
            print_byte(side, mode, static_cast<std::uint8_t>(b));
            aborted = !printer_keep_up();
        }
    } catch (const AbortToMenu&) {
        // What was read before the failure is on its way to the printer.
        printer_keep_for_recovery();
        throw;
    }
    // ESC stops the reading here; what was made so far is the printer's.
    source_close(file);
    printer_hand_over();
    message_line_clear();
}

void print_header(const std::string& name) {
    printer_write("\nVeskarot print of file: " + name + "\n\n");
    show_message("Printing file " + name + " - ESC key to abort", normal_text());
}

}  // namespace vk
