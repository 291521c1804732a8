#include "run.h"

#include "calc/field_check.h"
#include "calc/number_text.h"
#include "pending_outputs.h"
#include "report/report_writer.h"

namespace ampsupply::cli {

namespace {

template <class Outcome> int StageExit(const StageRun<Outcome>& stage) {
    if (!stage.outcome)
        return 1;
    switch (stage.outcome->status) {
    case StageStatus::Incomplete:
        return UsageExit;
    case StageStatus::Rejected:
        return 3;
    case StageStatus::NoOperatingPoint:
        return 4;
    case StageStatus::Accepted:
    case StageStatus::Solved:
        break;
    }
    return 0;
}

// The field whose text made a stage raise its error: the stage's fields are
// stored again in its order on a scratch record, and the first that raises
// is the one. None when every text converts: the error came from the
// arithmetic after them.
template <class TextOf>
std::optional<Field> FieldThatRaises(Stage stage, TextOf textOf, NumberFormat format) {
    TSupplyDesign scratch{};
    for (const FieldInfo& info : Fields) {
        if (info.stage != stage)
            continue;
        try {
            if (StoreAndCheck(info.field, textOf(info.field), scratch, format))
                return std::nullopt;
        } catch (const EConvertError&) {
            return info.field;
        } catch (const EMathError&) {
            return info.field;
        }
    }
    return std::nullopt;
}

} // namespace

Run RunDesign(const CliOptions& options) {
    const NumberFormat format = options.Format();
    Run run;
    const ApplyFields amplifier = options.Amplifier();
    for (const FieldInfo& info : Fields)
        if (info.stage == Stage::Apply && amplifier.texts[IndexOf(info.field)].empty())
            run.emptyFields.push_back(info.field);

    run.apply = GuardedStage<ApplyOutcome>([&] { return Apply(amplifier, run.design, format); });
    if (!run.apply.outcome)
        run.errorField = FieldThatRaises(
            Stage::Apply, [&](Field field) { return amplifier.texts[IndexOf(field)]; }, format);
    // Like the window, Calculate is reachable only after an accepted Apply.
    const std::optional<std::string>& cf = options.given[IndexOf(Field::CfReal)];
    if (!run.apply.outcome || run.apply.outcome->status != StageStatus::Accepted || !cf)
        return run;

    const std::optional<std::string>& usource = options.given[IndexOf(Field::UsourceReal)];
    run.usourceSuggested = !usource;
    run.usourceText = usource.value_or(run.apply.outcome->Edit9);
    if (run.usourceText.empty())
        run.emptyFields.push_back(Field::UsourceReal);
    if (cf->empty())
        run.emptyFields.push_back(Field::CfReal);
    run.calculate = GuardedStage<CalculateOutcome>(
        [&] { return Calculate(run.usourceText, *cf, run.design, format); });
    if (!run.calculate->outcome)
        run.errorField = FieldThatRaises(
            Stage::Calculate,
            [&](Field field) { return field == Field::CfReal ? *cf : run.usourceText; }, format);
    return run;
}

void FillReport(const Run& run, const CliOptions& options, PendingOutputs& outputs) {
    if (!run.Solved() || !options.reportPath)
        return;
    outputs.Fill("--report",
                 ReportFileBytes(run.design, std::string(SignalKindText(options.signalRow))),
                 options.json ? "" : "Report written to " + *options.reportPath);
}

int ExitCode(const Run& run) {
    if (const int code = StageExit(run.apply); code != 0 || !run.calculate)
        return code;
    return StageExit(*run.calculate);
}

} // namespace ampsupply::cli
