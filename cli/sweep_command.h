#pragma once

#include "options.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace ampsupply {
struct SweepOutcome;
}

namespace ampsupply::cli {

// ampsupply-cli sweep --over cf|usource --from A --to B --points N [--log]
// [--check] [--csv FILE] with the design's options: the design's outcome at
// every point, as a table, one JSON object (--json) or a CSV file; with
// --check also the supply check's ripple and lowest rail under music (its
// default parameters) at every solved point.
struct SweepOptions {
    std::string over;
    double from = 0;
    double to = 0;
    int points = 0;
    bool logarithmic = false;
    bool check = false;
    std::optional<std::string> csvPath;
};

// Declares the subcommand on app; the design's options stay those of app.
CLI::App* AddSweepCommand(CLI::App& app, SweepOptions& sweep);

// A sweep as --json prints it: {"over", "points": [{value, outcome, message?,
// texts? and record? (solved), check? (rails or their error)}]}. The web
// page's sweep reads it too.
nlohmann::ordered_json SweepJson(const std::string& over, const SweepOutcome& sweep);

class PendingOutputs;

// Asks for the sweep's output file (--csv). Raises CLI::ValidationError for
// --report, which a sweep does not write.
void AskSweepOutputs(const CliOptions& options, const SweepOptions& sweep, PendingOutputs& outputs);

// Runs the sweep, prints it and fills in its CSV file; the exit status.
// Until Apply accepts the amplifier it is the plain run (its messages and
// exit status); after that 0.
int RunSweepCommand(const CliOptions& options, const SweepOptions& sweep, PendingOutputs& outputs,
                    std::ostream& out, std::ostream& err);

} // namespace ampsupply::cli
