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
    // The field whose text the last stage that ran could not convert, when
    // it ended with an error raised by a field rather than by the arithmetic.
    std::optional<Field> errorField;

    bool Solved() const {
        return calculate && calculate->outcome && calculate->outcome->status == StageStatus::Solved;
    }
};

// Runs Apply and, when it accepted the amplifier and a capacitance was given,
// Calculate. Conversion and arithmetic errors end up in the Run; nothing is
// thrown for them.
Run RunDesign(const CliOptions& options);

class PendingOutputs;
// The report's content for --report, once the supply is solved (with the
// line that says it was written, in the plain output).
void FillReport(const Run& run, const CliOptions& options, PendingOutputs& outputs);

// 0 accepted or solved, 1 error, 2 incomplete, 3 rejected, 4 no operating point.
// Output files that cannot be written make it 1 too (PendingOutputs).
int ExitCode(const Run& run);

// The exit status of a command line CLI11 refused.
inline constexpr int UsageExit = 2;

} // namespace ampsupply::cli
