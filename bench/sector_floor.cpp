// The least a program can do to make a disk command's change: open the
// image, read the sectors the command changes or looks at, one read each,
// and (with rw) write each back, one write each. The command-line benchmark
// times it beside veskarot-disk as the floor. It uses nothing but libc, so
// that it starts as fast as a C program.
//
//   sector_floor IMAGE r|rw OFFSET COUNT [OFFSET COUNT]...
//
// reads COUNT sectors of 256 bytes from byte OFFSET on, for each pair.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) return 2;
    const bool write_back = argv[2][0] == 'r' && argv[2][1] == 'w';
    const int fd = ::open(argv[1], write_back ? O_RDWR : O_RDONLY);
    if (fd < 0) return 1;
    unsigned char sector[256];
    for (int arg = 3; arg + 1 < argc; arg += 2) {
        const long first = strtol(argv[arg], nullptr, 10);
        const long count = strtol(argv[arg + 1], nullptr, 10);
        for (long i = 0; i < count; ++i) {
            const off_t at = static_cast<off_t>(first + i * 256);
            if (::pread(fd, sector, sizeof sector, at) != static_cast<ssize_t>(sizeof sector)) return 1;
            if (write_back && ::pwrite(fd, sector, sizeof sector, at) != static_cast<ssize_t>(sizeof sector)) return 1;
        }
    }
    return ::close(fd) == 0 ? 0 : 1;
}
