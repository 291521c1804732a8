#pragma once

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/errors.h"
#include "calc/fields.h"
#include "calc/supply_design.h"
#include "options.h"

#include <optional>
#include <string>
#include <vector>

namespace ampsupply::cli {

// How one stage ended: its outcome, or the error it raised, shown as the
// error box would show it.
template <class Outcome> struct StageRun {
    std::optional<Outcome> outcome; // absent when the stage raised an error
    std::string error;              // error-box text when outcome is absent
};

// Runs one stage as a press of its window button does: the errors that press
// can end with (a text that is not a number, an arithmetic fault) become the
// error box's text; anything else is a fault of the program and passes on.
template <class Outcome, class Stage> StageRun<Outcome> GuardedStage(Stage stage) {
    StageRun<Outcome> run;
    try {
        run.outcome = stage();
    } catch (const EConvertError& e) {
        run.error = ErrorBoxText(e.what());
    } catch (const EMathError& e) {
        run.error = ErrorBoxText(e.what());
    }
    return run;
}

// Everything one run of the program did, for the two output forms.
struct Run {
    TSupplyDesign design{};
    std::vector<Field> emptyFields; // why the last stage that ran was incomplete
    StageRun<ApplyOutcome> apply;
    std::optional<StageRun<CalculateOutcome>> calculate; // absent when it did not run
    std::string usourceText;                             // the Edit9 text Calculate was given
    bool usourceSuggested = false;
    bool reportWritten = false;
    std::string reportError; // error-box text when the report failed
};

// Runs Apply and, when it accepted the amplifier and a capacitance was given,
// Calculate, then writes the report if one was asked for and the supply was
// solved. Conversion, arithmetic and file errors end up in the Run; nothing
// is thrown for them.
Run RunDesign(const CliOptions& options);

// 0 accepted or solved, 1 error, 2 incomplete, 3 rejected, 4 no operating point.
int ExitCode(const Run& run);

// The exit status of a command line CLI11 refused.
inline constexpr int UsageExit = 2;

} // namespace ampsupply::cli
