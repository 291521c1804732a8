// ampsupply-cli: the design calculation from the command line, for users who
// script designs. Same stages, same texts as the windows.

#include "command_line.h"

#include <iostream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A check allocates and frees many period-sized buffers. glibc gives
    // blocks above 128 KiB back to the kernel when they are freed, and every
    // page of the next one then costs a page fault (tens of microseconds on
    // a virtual machine, a good part of a check). This short-lived process
    // keeps them and uses them again.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    const std::vector<std::string> args(argc > 0 ? argv + 1 : argv, argv + argc);
    return ampsupply::cli::RunCommandLine(args, std::cout, std::cerr);
}
