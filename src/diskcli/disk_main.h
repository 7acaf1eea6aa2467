// veskarot-disk: the COCO side's work from the command line, one command a
// run, through the same file system as the full-screen program.
#pragma once

#include <string>
#include <vector>

#include "diskcli/disk_streams.h"

namespace vk {

// Exit statuses.
constexpr int DISK_OK_STATUS = 0;
constexpr int DISK_FAILED_STATUS = 1;  // anything failed
constexpr int DISK_USAGE_STATUS = 2;   // the command line was wrong

// Runs the command line args (without the program name), reading standard
// input from in, writing results to out and failures to err; returns the
// exit status.
int disk_main(const std::vector<std::string>& args, TextOut& out, TextOut& err, TextIn& in);
int disk_main(const std::vector<std::string>& args, TextOut& out, TextOut& err);

}  // namespace vk
