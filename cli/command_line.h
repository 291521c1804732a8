#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// One run of ampsupply-cli: args are its arguments without the program name;
// what it prints goes to out and err. Returns the exit status. The program's
// main and the web edition's run(args) both come here, so they print the
// same bytes and end with the same status.
namespace ampsupply::cli {

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ampsupply::cli
