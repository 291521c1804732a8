#pragma once

#include "options.h"
#include "sim/check_parameters.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace ampsupply {
struct CheckOutcome;
}

namespace ampsupply::cli {

// ampsupply-cli check: the design's options plus the check's parameters;
// Apply, Calculate and the supply check; the figures and warnings as text or
// one JSON object (--json); --csv FILE the waveforms, --netlist FILE the
// ngspice netlist, --switch-on-netlist FILE that of the primary switch-on.
struct CheckOptions {
    // Each numeric parameter's text as given, by CheckParameter.
    ParameterTexts given;
    std::optional<std::string> load;
    std::optional<std::string> csvPath;
    std::optional<std::string> netlistPath;
    std::optional<std::string> switchOnNetlistPath;
    bool singleThread = false;
};

// Declares the subcommand on app; the design's options stay those of app.
CLI::App* AddCheckCommand(CLI::App& app, CheckOptions& check);

// The check's parameters and --load on a subcommand (check, parts).
void AddCheckParameterOptions(CLI::App& command, CheckOptions& check);

// Characters, not bytes, of a UTF-8 text, for lining up columns.
std::size_t TextWidth(const std::string& text);

// The check's parameters: the --design file's beneath the options given.
// The text of the first option refused, or nothing.
std::optional<std::string> ReadCheckParameters(const CliOptions& options, const CheckOptions& check,
                                               CheckParameters& params);

// A completed check as --json prints it: {"parameters" (every default filled
// in; null where another parameter decides), "figures" (SI, by key),
// "warnings": [{code, en, ru, value, limit}]}. The web page's check reads it too.
nlohmann::ordered_json CheckJson(const CheckOutcome& check);

class PendingOutputs;

// Asks for the check's output files (--csv, --netlist).
void AskCheckOutputs(const CheckOptions& check, PendingOutputs& outputs);

// Runs the stages and, once they solved the supply, the check, and fills in
// the output files (the report too); the exit status. Until the supply is
// solved it is the plain run (its messages and exit status); a parameter out
// of range is a usage error (2); a check that cannot finish, 1; otherwise 0,
// whatever the check warns.
int RunCheckCommand(const CliOptions& options, const CheckOptions& check, PendingOutputs& outputs,
                    std::ostream& out, std::ostream& err);

} // namespace ampsupply::cli
