#include "viewprint/printer.h"

#include "platform/dos/dos.h"
#include "ui/keyboard.h"
#include "viewprint/poll_key.h"

namespace vk {

namespace {

// How long one wait for the printer lasts before the keyboard is polled again.
constexpr int PRINTER_WAIT_MS = 10;

}  // namespace

void printer_write(std::string_view text) {
    host::dos_printer_write(text.data(), static_cast<unsigned>(text.size()));
}

void printer_write_byte(char byte) { host::dos_printer_write(&byte, 1); }

bool printer_keep_up() {
    while (host::dos_printer_behind()) {
        if (poll_key() == KEY_ESC) return false;
        host::dos_printer_wait(PRINTER_WAIT_MS);
    }
    return true;
}

void printer_end_job(bool aborted) {
    if (aborted) {
        if (!host::dos_printer_finish(0)) host::dos_printer_abandon();
        return;
    }
    while (!host::dos_printer_finish(PRINTER_WAIT_MS)) {
        if (poll_key() == KEY_ESC) {
            host::dos_printer_abandon();
            return;
        }
    }
}

}  // namespace vk
