#include "viewprint/printer.h"

#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "ui/keyboard.h"
#include "viewprint/poll_key.h"

namespace vk {

std::string printer_batch;

namespace {

// How long one wait for the printer lasts before the keyboard is polled again.
constexpr int PRINTER_WAIT_MS = 10;
constexpr int STALL_ROUNDS = PRINTER_STALL_MS / PRINTER_WAIT_MS;

// Counts the waits in a row in which the printer took nothing.
class StallWatch {
public:
    // Notes one wait; true once the printer has taken nothing for
    // PRINTER_STALL_MS.
    bool stalled() {
        const std::size_t queued = host::dos_printer_queued();
        if (queued < last_queued_)
            idle_rounds_ = 0;
        else
            ++idle_rounds_;
        last_queued_ = queued;
        return idle_rounds_ >= STALL_ROUNDS;
    }

private:
    std::size_t last_queued_ = static_cast<std::size_t>(-1);
    int idle_rounds_ = 0;
};

// Drops what the printer has not taken and ends the print with the message
// that says so.
[[noreturn]] void printer_stalled() {
    host::dos_printer_abandon();
    raise_program_error(PH_NONE, PE_PRINTER_STALLED);
}

}  // namespace

void printer_write(std::string_view text) { printer_batch.append(text); }

void printer_hand_over() {
    if (printer_batch.empty()) return;
    host::dos_printer_write(printer_batch.data(), static_cast<unsigned>(printer_batch.size()));
    printer_batch.clear();
}

bool printer_catch_up() {
    printer_hand_over();
    StallWatch watch;
    while (host::dos_printer_behind()) {
        host::keyboard_poll_soon();
        if (poll_key() == KEY_ESC) return false;
        host::dos_printer_wait(PRINTER_WAIT_MS);
        if (watch.stalled()) printer_stalled();
    }
    return true;
}

void printer_start_job() { printer_batch.clear(); }

void printer_keep_for_recovery() {
    host::dos_printer_queue(printer_batch.data(), static_cast<unsigned>(printer_batch.size()));
    printer_batch.clear();
}

void printer_end_job() {
    printer_hand_over();
    StallWatch watch;
    while (!host::dos_printer_finish(PRINTER_WAIT_MS)) {
        host::keyboard_poll_soon();
        if (poll_key() == KEY_ESC) {
            host::dos_printer_abandon();
            return;
        }
        if (!watch.stalled()) continue;
        // Everything taken, and a command that does not end: it is left to
        // end in its own time, as nothing of the print is lost.
        if (host::dos_printer_queued() == 0) {
            host::dos_printer_abandon();
            return;
        }
        printer_stalled();
    }
}

}  // namespace vk
