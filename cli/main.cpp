// ampsupply-cli: the design calculation from the command line, for users who
// script designs. Same stages, same texts as the windows.

#include "command_line.h"
#include "process_heap.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    ampsupply::cli::PrepareProcessHeap();
    const std::vector<std::string> args(argc > 0 ? argv + 1 : argv, argv + argc);
    return ampsupply::cli::RunCommandLine(args, std::cout, std::cerr);
}
