#pragma once

#include "options.h"
#include "run.h"

#include <iosfwd>

namespace ampsupply::cli {

// The run as a builder reads it: recommendations and results on out, with
// the window's texts unchanged inside the lines; why the run stopped on err.
void PrintPlain(const Run& run, const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace ampsupply::cli
