#pragma once

#include "design/design_document.h"
#include "options.h"

namespace CLI {
class App;
}

namespace ampsupply::cli {

// --design: what the command line left out comes from the file. A field
// not given takes the file's text, except that an empty supply field counts
// as not given, as when the option is left out (the suggested source
// voltage; no capacitance, so only Apply runs); a list not given takes the
// file's row. Raises DesignError for a file that cannot be read, and
// CLI::ValidationError for --report without a capacitance from either.
void ReadDesignOption(const CLI::App& app, CliOptions& options);

// The design the command line describes: the texts given (or the window's
// initial texts), the list rows and the check's parameters of --design.
DesignDocument DescribedDesign(const CliOptions& options);

class PendingOutputs;
// The content of --save-design, when given, made before any stage runs so
// that a design a file cannot keep is refused first. Raises DesignError.
void FillSaveDesign(const CliOptions& options, PendingOutputs& outputs);

} // namespace ampsupply::cli
