#include "check_command.h"

#include "calc/errors.h"
#include "calc/number_text.h"
#include "design/check_values.h"
#include "json_output.h"
#include "pending_outputs.h"
#include "plain_output.h"
#include "run.h"
#include "sim/check.h"
#include "sim/check_parameters.h"
#include "sim/figure_rows.h"
#include "sim/shown_figures.h"
#include "sim/waveform_curves.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <ostream>

namespace ampsupply::cli {

namespace {

using nlohmann::ordered_json;

ordered_json ParametersJson(const CheckParameters& params) {
    ordered_json j;
    for (const CheckParameterRow& row : CheckParameterRows()) {
        const std::optional<double> value = ValueOf(params, row);
        // null: not used, another parameter decides
        j[std::string(row.json_key)] = value ? ordered_json(*value) : ordered_json(nullptr);
        // The load kind stands where its table puts it: before its resistance.
        if (row.parameter == CheckParameter::CapTolerance)
            j["load"] = std::string(RowOf(params.load).name);
    }
    return j;
}

} // namespace

ordered_json CheckJson(const CheckOutcome& check) {
    ordered_json figures;
    for (const CheckFigureRow& row : CheckFigureRows())
        if (FigureApplies(row, check.parameters.load))
            figures[std::string(row.key)] = check.figures.*row.figure;
    ordered_json warnings = ordered_json::array();
    for (const CheckWarning& w : check.warnings) {
        const WarningText text = TextOf(w, '.');
        ordered_json remedies = ordered_json::array();
        for (const Remedy& remedy : w.remedies)
            remedies.push_back({{"code", remedy.code}, {"numbers", remedy.numbers}});
        warnings.push_back({{"code", w.code},
                            {"en", text.en},
                            {"ru", text.ru},
                            {"value", w.value},
                            {"limit", w.limit},
                            {"remedies", std::move(remedies)}});
    }
    ordered_json notes = ordered_json::array();
    for (const CheckNote& n : check.notes)
        notes.push_back({{"code", n.code}, {"en", n.en}, {"ru", n.ru}});
    return {
        {"parameters", ParametersJson(check.parameters)},
        {"figures", std::move(figures)},
        {"warnings", std::move(warnings)},
        {"notes", std::move(notes)},
        {"steady_state", check.steady_method == SteadyMethod::Periodic ? "periodic" : "settled"}};
}

std::size_t TextWidth(const std::string& text) {
    std::size_t width = 0;
    for (const char c : text)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

namespace {

// The + arm's figures as the windows show them; the warnings beneath.
void PrintCheck(const CheckOutcome& check, char separator, std::ostream& out) {
    out << "Supply check (per arm; " << RowOf(check.parameters.load).caption_en << ")\n";
    for (const ShownFigure& figure : ShownFigures(check, separator)) {
        if (!figure.applies)
            continue;
        const CheckFigureRow& row = *figure.row;
        std::string caption = "  " + std::string(row.caption_en) +
                              (row.unit.empty() ? "" : ", " + std::string(row.unit)) + ":";
        caption.append(TextWidth(caption) < 52 ? 52 - TextWidth(caption) : 1, ' ');
        out << caption << figure.plus << '\n';
    }
    if (!check.warnings.empty()) {
        out << "Warnings\n";
        for (const CheckWarning& w : check.warnings) {
            const WarningText text = TextOf(w, separator);
            out << "  ! " << text.en << " / " << text.ru << '\n';
        }
    }
    if (!check.notes.empty()) {
        out << "Notes\n";
        for (const CheckNote& n : check.notes)
            out << "  * " << n.en << " / " << n.ru << '\n';
    }
}

} // namespace

std::optional<std::string> ReadCheckParameters(const CliOptions& options, const CheckOptions& check,
                                               CheckParameters& params) {
    // The file's parameters (checked when it was read) beneath the options.
    params = CheckParametersOf(options.designCheck, options.designPath.value_or(""));
    // An option given without its value is a slip, not a request to derive it.
    ParsedParameters parsed =
        ParametersFromTexts(check.given, options.decimalSeparator, params, BlankText::Refused);
    if (!parsed.errors.empty())
        return std::string(RowOf(parsed.errors.front().parameter).option) + ": " +
               parsed.errors.front().text;
    params = parsed.parameters;
    if (check.load) {
        const ParsedLoadKind load = ParseLoadKind(*check.load);
        if (!load.kind)
            return "--load: " + load.error;
        params.load = *load.kind;
    }
    return std::nullopt;
}

void AddCheckParameterOptions(CLI::App& command, CheckOptions& c) {
    CLI::App* check = &command;
    for (const CheckParameterRow& row : CheckParameterRows()) {
        std::string help(row.caption_en);
        help += " (" + RangeWordsOf(row, '.').en;
        help += row.value ? ")" : "; default derived from the design)";
        check
            ->add_option(std::string(row.option), c.given[static_cast<std::size_t>(row.parameter)],
                         help)
            ->type_name(row.unit.empty() ? "X" : std::string(row.unit));
        if (row.parameter == CheckParameter::CapTolerance) {
            std::string kinds;
            for (const LoadKindRow& kind : LoadKindRows())
                kinds += (kinds.empty() ? "" : "|") + std::string(kind.name);
            check->add_option("--load", c.load, "The load on each rail (default music)")
                ->type_name(kinds);
        }
    }
}

CLI::App* AddCheckCommand(CLI::App& app, CheckOptions& c) {
    CLI::App* check = app.add_subcommand(
        "check", "The supply check: a time-domain simulation of the solved supply");
    // The design's options may stand before or after the word "check".
    check->fallthrough();
    AddCheckParameterOptions(*check, c);
    check->add_option("--csv", c.csvPath, "Write the waveforms as CSV (\".\" decimals) to FILE")
        ->type_name("FILE");
    check->add_option("--netlist", c.netlistPath, "Write the ngspice netlist to FILE")
        ->type_name("FILE");
    check
        ->add_option("--switch-on-netlist", c.switchOnNetlistPath,
                     "Write the ngspice netlist of the primary switch-on (worst phase, soft "
                     "start in use) to FILE")
        ->type_name("FILE");
    check->add_flag("--single-thread", c.singleThread,
                    "Run the check's parts one after another on one thread (the figures are the "
                    "same; by default the switch-on from the mains and the warnings' re-runs "
                    "take another core)");
    return check;
}

void AskCheckOutputs(const CheckOptions& check, PendingOutputs& outputs) {
    outputs.Ask("--csv", check.csvPath);
    outputs.Ask("--netlist", check.netlistPath);
    outputs.Ask("--switch-on-netlist", check.switchOnNetlistPath);
}

int RunCheckCommand(const CliOptions& options, const CheckOptions& c, PendingOutputs& outputs,
                    std::ostream& out, std::ostream& err) {
    CheckParameters params;
    if (const auto problem = ReadCheckParameters(options, c, params)) {
        err << *problem << '\n';
        return UsageExit;
    }
    if (!options.given[IndexOf(Field::CfReal)]) {
        err << "check: the check needs a calculated supply: give --cf (and --usource)\n";
        return UsageExit;
    }

    const Run run = RunDesign(options);
    if (!run.Solved()) {
        if (options.json)
            PrintJson(run, out);
        else
            PrintPlain(run, options, out, err);
        return ExitCode(run);
    }

    CheckControl control;
    control.single_thread = c.singleThread;
    const CheckOutcome check = RunCheck(run.design, params, &control);
    if (check.status != CheckStatus::Completed) {
        err << check.error << '\n';
        return 1;
    }
    if (options.json) {
        out << CheckJson(check).dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    } else {
        PrintPlain(run, options, out, err);
        PrintCheck(check, options.decimalSeparator, out);
    }
    FillReport(run, options, outputs);
    if (c.csvPath)
        outputs.Fill("--csv", WaveformsCsv(check.waveforms));
    if (c.netlistPath)
        outputs.Fill("--netlist", CheckNetlist(check));
    if (c.switchOnNetlistPath)
        outputs.Fill("--switch-on-netlist", CheckSwitchOnNetlist(check));
    return 0;
}

} // namespace ampsupply::cli
