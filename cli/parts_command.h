#pragma once

#include "check_command.h"
#include "options.h"
#include "parts/part_choices.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace ampsupply {
struct PartsOutcome;
}

namespace ampsupply::cli {

// ampsupply-cli parts: the design's and the check's options, and the user's
// replacements of the picks (--transformer-va, --transformer-secondary,
// --capacitor-uf, --capacitor-v, ...: parts/part_choices.h); Apply,
// Calculate, the picks and the check with them; a bill of materials as text,
// one JSON object (--json) or --csv FILE.
struct PartsOptions {
    CheckOptions check;
    PartChoiceTexts given; // by PartChoice
};

CLI::App* AddPartsCommand(CLI::App& app, PartsOptions& parts);

// The choices: the --design file's beneath the options given. The text of
// the first option refused, or nothing.
std::optional<std::string> ReadPartChoices(const CliOptions& options, const PartsOptions& parts,
                                           PartChoices& choices);

// The picks as --json prints them: {"transformer": {va, secondary_V,
// regulation_pct, source}, "capacitor": {uF, V, count_per_rail,
// ripple_rated_A (all the cans of a rail), source}, "bridge": {name, A, V,
// ifsm_A, source}, "fuse": {A, melting_i2t_A2s}, "soft_start": {ohm,
// delay_ms, energy_J} or null, "design": the record (as the main JSON's
// "record"), "check": {"figures", "warnings"} of the check with the parts}.
// The web page's parts panel reads it too.
nlohmann::ordered_json PartsJson(const PartsOutcome& parts);

// Runs the stages and, once they solved the supply, the picks; the exit
// status as the check's (a choice out of range: 2).
int RunPartsCommand(const CliOptions& options, const PartsOptions& parts, PendingOutputs& outputs,
                    std::ostream& out, std::ostream& err);

} // namespace ampsupply::cli
