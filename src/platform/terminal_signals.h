// Puts the terminal back on every way out of the program that can still run
// code, and turns the signals that end a program into a request the program
// acts on.
//
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2 and SIGALRM
// only record that the program is to end (the first one counts): the
// program sees it at its next diskette or DOS call or key read, ends the
// operation running then through its normal failure path, restores the
// terminal and exits with status 128 + the signal. A key read waiting for a
// key returns at once. A crash signal restores the terminal, then the crash
// goes on as before; an uncaught exception restores it, then the usual
// terminate. The handlers only use calls that are safe in a signal handler:
// they set a flag, write a prepared byte sequence and set the terminal modes
// saved before program mode.
//
// SIGWINCH is noted here too, for the view to follow the new size.
#pragma once

#include <string_view>

#include <termios.h>

namespace vk::host {

// Installs the handlers; only the first call does anything. Call it before
// ncurses starts, so that ncurses leaves these signals to us.
void install_terminal_restore_handlers();
// Installs only the handlers of the ending signals, for a program without a
// terminal to restore (veskarot-disk); install_terminal_restore_handlers
// includes them.
void install_ending_signal_handlers();

// What a restore does while the terminal is in program mode: write leave
// (attributes off, cursor shown, out of the alternate screen) to out_fd and
// set shell_mode on in_fd.
void arm_terminal_restore(int in_fd, int out_fd, const termios& shell_mode, std::string_view leave);
// The terminal is out of program mode: a restore has nothing to do.
void disarm_terminal_restore();
// Restores the terminal now if it is in program mode (signal-safe).
void restore_terminal_now();

// Writes all of bytes to fd, again after an interruption; stops on an error.
// Safe in a signal handler.
void write_all(int fd, std::string_view bytes);

// Whether the terminal changed size since the last call.
bool take_resize_request();

// The signal that asked the program to end, or 0.
int ending_signal();
// Records a request to end as the handlers do (the first one counts);
// clear_ending_signal forgets it (tests, and the program's start).
void note_ending_signal(int signal_number);
void clear_ending_signal();

}  // namespace vk::host
