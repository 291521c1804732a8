#pragma once

#include <string>

namespace ampsupply {

// Runs `ngspice -b` on a netlist in a temporary file, for the tests and the
// benchmark (ngspice is their oracle; the check itself never starts it).
struct NgspiceRun {
    bool ran = false;       // ngspice started and ended with status 0
    std::string output;     // its standard output and error
    double seconds = 0;     // wall time of the child process
    double cpu_seconds = 0; // its processor time, user and system
};

NgspiceRun RunNgspice(const std::string& netlist);

// True when an `ngspice` is on the PATH.
bool NgspiceAvailable();

} // namespace ampsupply
