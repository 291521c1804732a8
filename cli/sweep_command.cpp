#include "sweep_command.h"

#include "calc/errors.h"
#include "calc/number_rules.h"
#include "calc/number_text.h"
#include "interrupt.h"
#include "json_output.h"
#include "pending_outputs.h"
#include "plain_output.h"
#include "run.h"
#include "sweep/sweep.h"
#include "sweep/sweep_curves.h"
#include "sweep/sweep_series.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <iostream>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ampsupply::cli {

namespace {

using nlohmann::ordered_json;

// The outcome words of the JSON output.
std::string OutcomeWord(const SweepPoint& point) {
    if (!point.error.empty())
        return "error";
    return OutcomeName(point.status);
}

// The options of the fields a sweep runs over: "cf", "usource".
std::vector<std::string> SweptOptions() {
    std::vector<std::string> options;
    for (const Field field : SweptFields)
        options.emplace_back(InfoOf(field).option);
    return options;
}

bool HasRails(const SweepPoint& point) {
    return point.rails && point.rails->status == CheckStatus::Completed;
}

} // namespace

ordered_json SweepJson(const std::string& over, const SweepOutcome& sweep) {
    ordered_json points = ordered_json::array();
    for (const SweepPoint& point : sweep.points) {
        ordered_json p;
        p["value"] = point.value;
        p["outcome"] = OutcomeWord(point);
        if (!point.error.empty())
            p["message"] = point.error;
        if (point.Solved()) {
            p["texts"] = ResultTextsJson(point.texts);
            ordered_json record;
            for (const SweepCurve& curve : SweepCurves)
                if (curve.drawn && !curve.rails)
                    record[std::string(curve.key)] = *curve.value(point);
            p["record"] = std::move(record);
        }
        if (HasRails(point)) {
            ordered_json check;
            for (const SweepCurve& curve : SweepCurves)
                if (curve.rails)
                    check[std::string(curve.key)] = *curve.value(point);
            p["check"] = std::move(check);
        } else if (point.rails) {
            p["check"] = {{"error", point.rails->error}};
        }
        points.push_back(std::move(p));
    }
    return {{"over", over}, {"points", std::move(points)}};
}

namespace {

// Every value of every point (the check's rails with --check), empty where
// the point has none.
std::string SweepCsv(const FieldInfo& over, const SweepOutcome& sweep, bool check) {
    const auto written = [check](const SweepCurve& curve) { return check || !curve.rails; };
    std::string csv = std::string(over.option) + "_" + std::string(over.unit) + ",outcome";
    for (const SweepCurve& curve : SweepCurves)
        if (written(curve))
            csv += "," + CsvColumn(curve);
    csv += "\r\n";
    for (const SweepPoint& point : sweep.points) {
        csv += FileNumber(point.value) + "," + OutcomeWord(point);
        for (const SweepCurve& curve : SweepCurves)
            if (written(curve)) {
                const std::optional<double> value = curve.value(point);
                csv += "," + (value ? FileNumber(*value) : std::string());
            }
        csv += "\r\n";
    }
    return csv;
}

// The results window's texts of the output powers and the transformer,
// with the check's rails (FigureText) between them.
void PrintTable(const FieldInfo& over, const SweepOutcome& sweep, bool check, char separator,
                std::ostream& out) {
    const auto cell = [](std::string text, std::size_t width) {
        if (text.size() < width)
            text.resize(width, ' ');
        return text + "  ";
    };
    const ResultRow& transformer = ResultRowNamed("Label29");
    out << cell(std::string(over.captionEn), 16) << cell(CaptionWithUnit(kPulseRow), 14)
        << cell(CaptionWithUnit(kSineRow), 12);
    // A column of the rails as wide as its head.
    const auto head = [](const SweepCurve& curve) {
        return std::string(curve.shortEn) + ", " + std::string(curve.unit);
    };
    for (const SweepCurve& curve : SweepCurves)
        if (check && curve.rails)
            out << cell(head(curve), head(curve).size() + 1);
    out << transformer.captionEn << '\n';
    for (const SweepPoint& point : sweep.points) {
        out << cell(point.text, 16);
        if (point.Solved()) {
            out << cell(point.texts.*kPulseRow.text, 14) << cell(point.texts.*kSineRow.text, 12);
            for (const SweepCurve& curve : SweepCurves)
                if (check && curve.rails) {
                    const std::optional<double> value = curve.value(point);
                    out << cell(value ? FigureText(*value, separator) : "-",
                                head(curve).size() + 1);
                }
            out << point.texts.*transformer.text << '\n';
        } else if (!point.error.empty())
            out << point.error << '\n';
        else if (point.status == StageStatus::NoOperatingPoint)
            out << "no operating point\n";
        else
            out << OutcomeWord(point) << '\n';
    }
}

} // namespace

CLI::App* AddSweepCommand(CLI::App& app, SweepOptions& s) {
    CLI::App* sweep = app.add_subcommand(
        "sweep", "The design against its capacitance or source voltage, point by point");
    // The design's options may stand before or after the word "sweep".
    sweep->fallthrough();
    const std::vector<std::string> swept = SweptOptions();
    sweep->add_option("--over", s.over, "The swept value: " + swept[0] + " or " + swept[1])
        ->required()
        ->check(CLI::IsMember(swept))
        ->type_name(swept[0] + "|" + swept[1]);
    sweep->add_option("--from", s.from, "First value (uF or V)")->required()->type_name("A");
    sweep->add_option("--to", s.to, "Last value (uF or V)")->required()->type_name("B");
    sweep->add_option("--points", s.points, "Number of points (2..10000)")
        ->required()
        ->type_name("N");
    sweep->add_flag("--log", s.logarithmic, "Points evenly spaced on a logarithmic scale");
    sweep->add_flag("--check", s.check,
                    "Also the supply check's ripple and lowest rail under music at each solved "
                    "point (its default parameters)");
    sweep->add_option("--csv", s.csvPath, "Write the points as CSV (\".\" decimals) to FILE")
        ->type_name("FILE");
    return sweep;
}

void AskSweepOutputs(const CliOptions& options, const SweepOptions& sweep,
                     PendingOutputs& outputs) {
    // A report holds one calculated supply; a sweep has many, or none at
    // the value given.
    if (options.reportPath)
        throw CLI::ValidationError("--report", "a sweep writes no report, since a report holds "
                                               "one calculated supply: write the points with "
                                               "--csv, or run the design without \"sweep\" for "
                                               "its report");
    outputs.Ask("--csv", sweep.csvPath);
}

int RunSweepCommand(const CliOptions& options, const SweepOptions& s, PendingOutputs& outputs,
                    std::ostream& out, std::ostream& err) {
    SweepRequest request;
    request.amplifier = options.Amplifier();
    request.over = SweptFieldOf(s.over).value_or(Field::CfReal);
    request.usourceText = options.given[IndexOf(Field::UsourceReal)].value_or("");
    request.cfText = options.given[IndexOf(Field::CfReal)].value_or("");
    request.from = s.from;
    request.to = s.to;
    request.points = s.points;
    request.logarithmic = s.logarithmic;
    if (s.check)
        request.check = CheckParameters{};
    if (const auto problem = SweepRequestError(request)) {
        err << "sweep: " << *problem << '\n';
        return UsageExit;
    }
    if (request.over == Field::UsourceReal && request.cfText.empty()) {
        err << "sweep: a sweep over usource needs --cf\n";
        return UsageExit;
    }

    // Progress on a terminal, at most ten times a second; Ctrl-C stops at the next point.
    const bool terminal = &err == &std::cerr && isatty(STDERR_FILENO);
    const InterruptRequest interrupt;
    auto shown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    bool progressShown = false;
    const SweepOutcome sweep = RunSweep(request, options.Format(), [&](int done, int total) {
        const auto now = std::chrono::steady_clock::now();
        if (terminal && (done == total || now - shown >= std::chrono::milliseconds(100))) {
            err << "\rsweep: " << done << " of " << total << " points" << std::flush;
            shown = now;
            progressShown = true;
        }
        return !interrupt.Requested();
    });
    if (progressShown)
        err << "\r\033[K" << std::flush;
    if (sweep.cancelled) {
        err << "sweep: cancelled (Ctrl-C); nothing written\n";
        return InterruptedExit;
    }
    if (sweep.apply.status != StageStatus::Accepted || !sweep.applyError.empty()) {
        // Without an accepted amplifier there is nothing to sweep: say why
        // exactly as a single design would.
        CliOptions amplifierOnly = options;
        amplifierOnly.given[IndexOf(Field::CfReal)].reset();
        const Run run = RunDesign(amplifierOnly);
        if (options.json)
            PrintJson(run, out);
        else
            PrintPlain(run, amplifierOnly, out, err);
        return ExitCode(run);
    }

    const FieldInfo& over = InfoOf(request.over);
    if (options.json)
        out << SweepJson(s.over, sweep).dump(2, ' ', false, ordered_json::error_handler_t::replace)
            << '\n';
    else
        PrintTable(over, sweep, s.check, options.decimalSeparator, out);
    if (s.csvPath)
        outputs.Fill("--csv", SweepCsv(over, sweep, s.check));
    return 0;
}

} // namespace ampsupply::cli
