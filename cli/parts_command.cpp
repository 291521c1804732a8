#include "parts_command.h"

#include "calc/number_rules.h"
#include "json_output.h"
#include "parts/part_rows.h"
#include "parts/parts_stage.h"
#include "pending_outputs.h"
#include "plain_output.h"
#include "run.h"
#include "sim/check_parameters.h"
#include "sim/warnings.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace ampsupply::cli {

using nlohmann::ordered_json;

namespace {

// "  caption:  value", the captions in one column.
void Line(std::ostream& out, const std::string& caption, const std::string& value,
          std::size_t width) {
    std::string padded = "  " + caption + ":";
    padded.append(TextWidth(padded) < width ? width - TextWidth(padded) : 1, ' ');
    out << padded << value << '\n';
}

// The bill of materials, then the design's figures beside those with the
// parts, then the warnings of the parts.
void PrintParts(const PartsOutcome& parts, char separator, std::ostream& out) {
    out << "Parts\n";
    for (const ShownPart& part : ShownParts(parts, separator)) {
        std::string line = "  " + (part.quantity ? std::to_string(part.quantity) + " x " : "-   ") +
                           std::string(part.kind->designator);
        line.append(TextWidth(line) < 16 ? 16 - TextWidth(line) : 1, ' ');
        out << line << part.kind->caption_en << ": " << part.value
            << (part.chosen ? " (your choice)" : "") << '\n';
        out << std::string(16, ' ') << (part.warned ? "! " : "") << part.verdict_en << '\n';
        if (!part.source.empty())
            out << std::string(16, ' ') << "source: " << part.source << '\n';
    }
    out << "Supply check with the parts (per arm; " << RowOf(parts.check.parameters.load).caption_en
        << "): design / with the parts\n";
    for (const ComparedFigure& figure : ComparedFigures(parts, separator)) {
        const CheckFigureRow& row = *figure.row;
        Line(out,
             std::string(row.caption_en) + (row.unit.empty() ? "" : ", " + std::string(row.unit)),
             figure.design + " / " + figure.parts, 52);
    }
    if (parts.check.warnings.empty())
        return;
    out << "Warnings\n";
    for (const CheckWarning& w : parts.check.warnings) {
        const WarningText text = TextOf(w, separator);
        out << "  ! " << text.en << " / " << text.ru << '\n';
    }
}

} // namespace

CLI::App* AddPartsCommand(CLI::App& app, PartsOptions& p) {
    CLI::App* parts = app.add_subcommand(
        "parts", "Standard parts for the solved supply, and the supply check with them");
    parts->fallthrough();
    AddCheckParameterOptions(*parts, p.check);
    for (const PartChoiceRow& row : PartChoiceRows()) {
        std::string help =
            std::string(row.caption_en) + " (" +
            (row.number ? PartNumberText(row.min, '.') + " to " + PartNumberText(row.max, '.')
                        : std::string("a series name")) +
            "; default picked)";
        parts
            ->add_option(std::string(row.option), p.given[static_cast<std::size_t>(row.choice)],
                         help)
            ->type_name(row.number ? (row.unit.empty() ? "N" : std::string(row.unit)) : "NAME");
    }
    parts
        ->add_option("--csv", p.check.csvPath,
                     "Write the bill of materials as CSV (\".\" decimals) to FILE")
        ->type_name("FILE");
    return parts;
}

std::optional<std::string> ReadPartChoices(const CliOptions& options, const PartsOptions& p,
                                           PartChoices& choices) {
    const ChoicesFromFile file = PartChoicesOf(options.designParts);
    if (!file.error.empty())
        return options.designPath.value_or("") + ": " + file.error;
    const ParsedChoices parsed = ChoicesFromTexts(p.given, options.decimalSeparator, file.choices);
    if (!parsed.errors.empty())
        return std::string(RowOf(parsed.errors.front().choice).option) + ": " +
               parsed.errors.front().text;
    choices = parsed.choices;
    return std::nullopt;
}

ordered_json PartsJson(const PartsOutcome& o) {
    const ShownPart* source[PartKindCount] = {};
    const std::vector<ShownPart> shown = ShownParts(o, '.');
    for (const ShownPart& part : shown)
        source[static_cast<std::size_t>(part.kind->kind)] = &part;
    auto sourceOf = [&](PartKind kind) { return source[static_cast<std::size_t>(kind)]->source; };

    ordered_json figures;
    ForEachFigure(o.check.figures, [&](const char* key, double value) { figures[key] = value; });
    ordered_json warnings = ordered_json::array();
    for (const CheckWarning& w : o.check.warnings) {
        const WarningText text = TextOf(w, '.');
        warnings.push_back({{"code", w.code},
                            {"en", text.en},
                            {"ru", text.ru},
                            {"value", w.value},
                            {"limit", w.limit}});
    }
    const auto& s = o.soft_start.values;
    return {{"transformer",
             {{"va", o.transformer.rated_VA},
              {"secondary_V", o.transformer.secondary_V},
              {"regulation_pct", o.transformer.regulation_pct},
              {"source", sourceOf(PartKind::Transformer)}}},
            {"capacitor",
             {{"uF", o.capacitor.uF},
              {"V", o.capacitor.rated_V},
              {"count_per_rail", o.capacitor.count},
              {"ripple_rated_A", o.capacitor.ripple_total_A()},
              {"source", sourceOf(PartKind::Capacitors)}}},
            {"bridge",
             {{"name", o.bridge.series->name},
              {"A", o.bridge.series->average_A},
              {"V", o.bridge.vrrm_V},
              {"ifsm_A", o.bridge.series->surge_A},
              {"source", sourceOf(PartKind::Bridge)}}},
            {"fuse", {{"A", o.fuse.rating_A}, {"melting_i2t_A2s", o.fuse.melting.i2t_A2s}}},
            {"soft_start",
             s ? ordered_json{{"ohm", s->ohm}, {"delay_ms", s->delay_ms}, {"energy_J", s->energy_J}}
               : ordered_json(nullptr)},
            {"design", RecordJson(o.record)},
            {"check", {{"figures", std::move(figures)}, {"warnings", std::move(warnings)}}}};
}

int RunPartsCommand(const CliOptions& options, const PartsOptions& p, PendingOutputs& outputs,
                    std::ostream& out, std::ostream& err) {
    CheckParameters params;
    if (const auto problem = ReadCheckParameters(options, p.check, params)) {
        err << *problem << '\n';
        return UsageExit;
    }
    PartChoices choices;
    if (const auto problem = ReadPartChoices(options, p, choices)) {
        err << *problem << '\n';
        return UsageExit;
    }
    if (!options.given[IndexOf(Field::CfReal)]) {
        err << "parts: the parts need a calculated supply: give --cf (and --usource)\n";
        return UsageExit;
    }

    const Run run = RunDesign(options);
    const bool solved = run.calculate && run.calculate->outcome &&
                        run.calculate->outcome->status == StageStatus::Solved;
    if (!solved) {
        if (options.json)
            PrintJson(run, out);
        else
            PrintPlain(run, options, out, err);
        return ExitCode(run);
    }

    const PartsOutcome parts = PickParts(run.design, params, choices);
    if (parts.status != CheckStatus::Completed) {
        err << parts.error << '\n';
        return 1;
    }
    if (options.json) {
        out << PartsJson(parts).dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    } else {
        PrintPlain(run, options, out, err);
        PrintParts(parts, options.decimalSeparator, out);
    }
    FillReport(run, options, outputs);
    if (p.check.csvPath)
        outputs.Fill("--csv", PartsCsv(parts));
    return 0;
}

} // namespace ampsupply::cli
