#include "part_rows.h"

#include "calc/number_rules.h"
#include "catalog/capacitors.h"
#include "catalog/eseries.h"
#include "catalog/fuses.h"
#include "catalog/transformers.h"
#include "parts_warnings.h"
#include "sim/shown_figures.h"

#include <string>

namespace ampsupply {

namespace {

std::string BasisText(SourceBasis basis) {
    switch (basis) {
    case SourceBasis::MakersSheet:
        return "maker's sheet";
    case SourceBasis::Standard:
        return "standard";
    case SourceBasis::DerivedFromSheet:
        return "derived from the maker's sheet";
    case SourceBasis::Published:
        return "published";
    case SourceBasis::Typical:
        return "typical";
    }
    return "";
}

struct Texts {
    std::string en;
    std::string ru;
};

// The part's warnings joined, or its own words when it raised none.
void Judge(ShownPart& part, const std::vector<CheckWarning>& warnings, Texts ok) {
    std::string en, ru;
    for (const CheckWarning& w : warnings) {
        if (PartOfWarning(w.code) != part.kind->kind)
            continue;
        const WarningText text = TextOf(w, '.');
        en += (en.empty() ? "" : "; ") + text.en;
        ru += (ru.empty() ? "" : "; ") + text.ru;
    }
    part.warned = !en.empty();
    part.verdict_en = part.warned ? en : "OK: " + ok.en;
    part.verdict_ru = part.warned ? ru : "норма: " + ok.ru;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The reference cans' rows up to their size; above it the largest cans'.
const Source& CansSource(const CapacitorPart& c) {
    const SnapInCan* can = SnapInCanOf(c.rated_V);
    return can && c.uF > can->capacitance_uF ? kSnapInLargestSource : kSnapInCansSource;
}

} // namespace

std::string SourceText(const Source& source) {
    return std::string(source.maker) + " " + std::string(source.series) + " (" +
           BasisText(source.basis) + ")";
}

std::vector<ShownPart> ShownParts(const PartsOutcome& o, char sep) {
    const auto N = [sep](double v) { return FigureText(v, sep); };
    const auto P = [sep](double v) { return PartNumberText(v, sep); };
    const std::vector<CheckWarning>& warnings = o.check.warnings;
    const CheckFigures& f = o.check.figures;
    std::vector<ShownPart> rows;

    const TransformerPart& t = o.transformer;
    ShownPart transformer{
        &RowOf(PartKind::Transformer),
        P(t.rated_VA) + " VA, 2 x " + P(t.secondary_V) + " V, primary " + P(t.primary_V) + " V",
        1,
        t.in_table ? SourceText(kToroidSizesSource)
                   : "given / задано; regulation / стабильность: " + SourceText(kToroidSizesSource),
        {},
        {},
        false,
        t.va_chosen || t.secondary_chosen};
    Judge(transformer, warnings,
          {"covers " + N(std::max(t.need.design_VA, f.transformer_thermal_VA)) +
               " VA; no load 2 x " + N(t.no_load_V) + " V",
           "покрывает " + N(std::max(t.need.design_VA, f.transformer_thermal_VA)) +
               " ВА; без нагрузки 2 x " + N(t.no_load_V) + " В"});
    rows.push_back(std::move(transformer));

    const CapacitorPart& c = o.capacitor;
    ShownPart capacitors{
        &RowOf(PartKind::Capacitors),
        P(c.uF) + " uF, " + P(c.rated_V) + " V, " + std::to_string(c.count) + " per rail",
        2 * c.count,
        c.in_table ? SourceText(CansSource(c))
                   : "given / задано; ripple / пульсации: " + SourceText(kSnapInCansSource),
        {},
        {},
        false,
        c.uF_chosen || c.V_chosen || c.count_chosen};
    Judge(capacitors, warnings,
          {P(c.total_uF()) + " uF per rail, " + P(c.rated_V) + " V for " +
               N(f.cap_voltage_high_mains_V) + " V, ripple " + N(c.ripple_total_A()) + " A for " +
               N(f.capacitor_rms_A) + " A",
           P(c.total_uF()) + " мкФ на плечо, " + P(c.rated_V) + " В при " +
               N(f.cap_voltage_high_mains_V) + " В, пульсации " + N(c.ripple_total_A()) +
               " А при " + N(f.capacitor_rms_A) + " А"});
    rows.push_back(std::move(capacitors));

    const BridgePart& b = o.bridge;
    ShownPart bridge{&RowOf(PartKind::Bridge),
                     std::string(b.series->name) + ", " + P(b.series->average_A) + " A, " +
                         P(b.vrrm_V) + " V, IFSM " + P(b.series->surge_A) + " A",
                     1,
                     SourceText(b.series->source),
                     {},
                     {},
                     false,
                     b.series_chosen || b.V_chosen};
    Judge(bridge, warnings,
          {P(b.series->average_A) + " A for " + N(b.need.average_A) + " A, " + P(b.vrrm_V) +
               " V for " + N(b.need.reverse_V) + " V, surge " + P(b.series->surge_A) + " A for " +
               N(b.need.surge_A) + " A",
           P(b.series->average_A) + " А при " + N(b.need.average_A) + " А, " + P(b.vrrm_V) +
               " В при " + N(b.need.reverse_V) + " В, импульс " + P(b.series->surge_A) + " А при " +
               N(b.need.surge_A) + " А"});
    rows.push_back(std::move(bridge));

    const FusePart& fu = o.fuse;
    const Source melting =
        fu.melting.basis == SourceBasis::MakersSheet
            ? kFuseNominalMeltingI2tSource
            : Source{kFuseNominalMeltingI2tSource.maker, kFuseNominalMeltingI2tSource.series, "",
                     "", SourceBasis::DerivedFromSheet};
    ShownPart fuse{&RowOf(PartKind::Fuse),
                   "T " + P(fu.rating_A) + " A, melting I²t " + N(fu.melting.i2t_A2s) + " A²s",
                   1,
                   SourceText(melting),
                   {},
                   {},
                   false,
                   fu.chosen};
    Judge(fuse, warnings,
          {"carries 1.5 x the primary's " + N(f.primary_rms_A) +
               " A RMS and holds the switch-on's " + N(fu.switch_on_i2t_A2s) + " A²s",
           "выдерживает 1.5 x действующий ток первичной обмотки, " + N(f.primary_rms_A) +
               " А, и I²t включения " + N(fu.switch_on_i2t_A2s) + " А²с"});
    rows.push_back(std::move(fuse));

    const SoftStartPart& s = o.soft_start;
    ShownPart soft{&RowOf(PartKind::SoftStart),
                   s.values ? P(s.values->ohm) + " Ohm, bypassed after " + N(s.values->delay_ms) +
                                  " ms, about " + N(s.values->energy_J) + " J"
                            : std::string("none / нет"),
                   s.values ? 1 : 0,
                   s.values ? SourceText(kESeriesSource) : std::string(),
                   {},
                   {},
                   false,
                   s.chosen};
    Judge(soft, warnings,
          s.values ? Texts{"holds the switch-on to 3 x the rated primary current",
                           "ограничивает ток включения до 3 x номинального тока первичной обмотки"}
                   : Texts{"not needed up to 300 VA", "не нужен до 300 ВА"});
    rows.push_back(std::move(soft));
    return rows;
}

std::string Verdict(const ShownPart& part) {
    const std::string text = part.verdict_en + " / " + part.verdict_ru;
    return part.warned ? std::string(kWarningMark) + " " + text : text;
}

std::string Cell(const ShownPart& part, const PartColumn& column) {
    if (column.key == "part")
        return std::string(part.kind->caption_en) + " / " + std::string(part.kind->caption_ru);
    if (column.key == "designator")
        return std::string(part.kind->designator);
    if (column.key == "value")
        return part.value;
    if (column.key == "quantity")
        return std::to_string(part.quantity);
    if (column.key == "source")
        return part.source;
    return Verdict(part);
}

std::string PartsCsv(const PartsOutcome& outcome) {
    std::string csv;
    for (const PartColumn& column : PartColumns)
        csv += (csv.empty() ? "" : ",") + std::string(column.key);
    csv += "\r\n";
    for (const ShownPart& part : ShownParts(outcome, '.')) {
        if (part.quantity == 0)
            continue;
        csv += CsvField(std::string(part.kind->caption_en)) + "," +
               CsvField(std::string(part.kind->designator)) + "," + CsvField(part.value) + "," +
               std::to_string(part.quantity) + "," + CsvField(part.source) + "," +
               CsvField(part.warned ? part.verdict_en : "OK") + "\r\n";
    }
    return csv;
}

std::vector<ComparedFigure> ComparedFigures(const PartsOutcome& outcome, char sep) {
    std::vector<ComparedFigure> rows;
    const std::vector<ShownFigure> parts = ShownFigures(outcome.check, sep);
    const std::vector<ShownFigure> design =
        outcome.design_check ? ShownFigures(*outcome.design_check, sep) : parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        rows.push_back({parts[i].row, outcome.design_check ? design[i].plus : std::string(),
                        Marked(parts[i], parts[i].plus), parts[i].warning});
    return rows;
}

} // namespace ampsupply
