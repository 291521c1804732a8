/*
 * Turns a parts outcome into the warnings a builder reads. Each picked part's rating is held
 * against two things: the record it was checked on, and the needs that CapacitorNeedOf and
 * BridgeNeedOf derive from the check made with the parts. Every shortfall becomes a CheckWarning
 * carrying English and Russian text, the figure and its limit. The check's own sine_clipping
 * warning is carried over whole. The list is then put in the order of PartWarningRows, the same
 * table PartOfWarning searches to name the part a code speaks of.
 */
#include "parts_warnings.h"

#include "calc/number_rules.h"
#include "catalog/standards.h"
#include "parts_stage.h"

#include <string>

namespace ampsupply {

namespace {

// N prints figures the check computed, while P prints the parts' own numbers (ratings, values).
// Both use '.' as the decimal separator in both languages.
std::string N(double value) {
    return FigureText(value, '.');
}

std::string P(double value) {
    return PartNumberText(value, '.');
}

// Returns the first warning with the code, or nullptr when there is none. The pointer points into
// the vector, so it is only good while that vector lives.
const CheckWarning* Found(const std::vector<CheckWarning>& warnings, std::string_view code) {
    for (const CheckWarning& w : warnings)
        if (w.code == code)
            return &w;
    return nullptr;
}

} // namespace

// Scans the table in order, and the first row with the code wins. The sine_clipping row and an
// unknown code both give nullopt.
std::optional<PartKind> PartOfWarning(std::string_view code) {
    for (const PartWarningRow& row : PartWarningRows)
        if (row.code == code)
            return row.part;
    return std::nullopt;
}

// o.check must have completed, since the needs below are recomputed from its figures and not taken
// from the stored parts.
std::vector<CheckWarning> PartsWarnings(const PartsOutcome& o) {
    const CheckFigures& f = o.check.figures;
    const TSupplyDesign& d = o.record;
    const TransformerPart& t = o.transformer;
    const CapacitorPart& c = o.capacitor;
    const BridgePart& b = o.bridge;
    // Recomputed here from the check with the parts, not read from c.need or b.need, so the
    // warnings follow the last check even where a part was chosen by hand.
    const CapacitorNeed capNeed = CapacitorNeedOf(o.check, d);
    const BridgeNeed bridgeNeed = BridgeNeedOf(o.check, d);

    std::vector<CheckWarning> all;
    // The fourth member is left empty. value is the figure that raised the warning and limit is
    // the level it was held against.
    auto add = [&all](std::string_view code, std::string en, std::string ru, double value,
                      double limit) {
        all.push_back({std::string(code), value, limit, {}, {std::move(en), std::move(ru)}});
    };
    // The 1e-9 slack keeps a rating equal to its need, reached through sums and rounding, from
    // warning. For example, 300 VA against a need of 300.0000001 VA stays quiet.
    if (t.rated_VA < t.need.design_VA * (1 - 1e-9))
        add("transformer_rating",
            "Transformer rating " + P(t.rated_VA) + " VA is below the design's " +
                N(t.need.design_VA) + " VA",
            "Мощность трансформатора " + P(t.rated_VA) + " ВА меньше расчетной, " +
                N(t.need.design_VA) + " ВА",
            t.need.design_VA, t.rated_VA);
    // Compared strictly, with no slack: the thermal VA equal to the rating passes.
    if (f.transformer_thermal_VA > t.rated_VA)
        add("thermal_va",
            "Transformer thermal load " + N(f.transformer_thermal_VA) +
                " VA is above its rating, " + P(t.rated_VA) + " VA",
            "Тепловая нагрузка трансформатора " + N(f.transformer_thermal_VA) +
                " ВА больше его мощности, " + P(t.rated_VA) + " ВА",
            f.transformer_thermal_VA, t.rated_VA);
    if (c.total_uF() < d.CfReal * (1 - 1e-9))
        add("capacitance",
            "The cans of a rail, " + std::to_string(c.count) + " x " + P(c.uF) +
                " uF, are below CfReal, " + N(d.CfReal) + " uF",
            "Банки плеча, " + std::to_string(c.count) + " x " + P(c.uF) + " мкФ, меньше CfReal, " +
                N(d.CfReal) + " мкФ",
            c.total_uF(), d.CfReal);
    // The limit is the rating divided by the margin, so figure and limit share the units of the
    // no-load voltage. With the 10 % margin the text names, 63 V cans give a limit of about 57.3
    // V.
    if (c.rated_V < kCapacitorVoltageMargin * capNeed.voltage_V * (1 - 1e-9))
        add("cap_voltage",
            "Capacitor voltage at high mains with no load, " + N(capNeed.voltage_V) +
                " V, needs cans rated at least " + N(kCapacitorVoltageMargin * capNeed.voltage_V) +
                " V (10 % margin); these are rated " + P(c.rated_V) + " V",
            "Напряжение конденсатора при повышенной сети без нагрузки, " + N(capNeed.voltage_V) +
                " В, требует банок не менее " + N(kCapacitorVoltageMargin * capNeed.voltage_V) +
                " В (запас 10 %); эти рассчитаны на " + P(c.rated_V) + " В",
            capNeed.voltage_V, c.rated_V / kCapacitorVoltageMargin);
    // No slack here. The need is the check's RMS ripple current, held against the count times one
    // can's rated ripple.
    if (c.ripple_total_A() < capNeed.ripple_A)
        add("cap_ripple",
            "Capacitor ripple current " + N(capNeed.ripple_A) + " A RMS is above the cans' rated " +
                N(c.ripple_total_A()) + " A (100 Hz, 85 C)",
            "Пульсирующий ток конденсатора " + N(capNeed.ripple_A) +
                " А (действ.) больше допустимого для банок, " + N(c.ripple_total_A()) +
                " А (100 Гц, 85 °C)",
            capNeed.ripple_A, c.ripple_total_A());
    // With no series picked, b.series is null and the current and surge tests are skipped. The
    // reverse-voltage test below still runs on vrrm_V alone.
    if (b.series && b.series->average_A < bridgeNeed.average_A * (1 - 1e-9))
        add("bridge_current",
            "Bridge " + std::string(b.series->name) + ", " + P(b.series->average_A) +
                " A, is below the " + N(bridgeNeed.average_A) +
                " A its current asks for (the diodes' Imax, twice an arm's mean current)",
            "Мост " + std::string(b.series->name) + ", " + P(b.series->average_A) +
                " А, слабее требуемых " + N(bridgeNeed.average_A) +
                " А (Imax диодов, удвоенный средний ток плеча)",
            bridgeNeed.average_A, b.series->average_A);
    if (b.vrrm_V < bridgeNeed.reverse_V * (1 - 1e-9))
        add("bridge_voltage",
            "Bridge reverse voltage " + P(b.vrrm_V) + " V is below the " + N(bridgeNeed.reverse_V) +
                " V needed (the diodes' Umax, 1.5 x a diode's peak reverse voltage at high mains)",
            "Обратное напряжение моста " + P(b.vrrm_V) + " В ниже требуемых " +
                N(bridgeNeed.reverse_V) +
                " В (Umax диодов, 1.5 x пиковое обратное напряжение диода при повышенной сети)",
            bridgeNeed.reverse_V, b.vrrm_V);
    // The figure is the switch-on peak itself, not its margined need. The limit is the surge
    // rating over kBridgeSurgeMargin, so both read as a diode's peak.
    if (b.series && b.series->surge_A < bridgeNeed.surge_A * (1 - 1e-9))
        add("surge_peak",
            "Switch-on diode peak " + N(f.surge_peak_A) + " A needs a surge rating of at least " +
                N(bridgeNeed.surge_A) + " A (1.5 x); " + std::string(b.series->name) + " has " +
                P(b.series->surge_A) + " A",
            "Пиковый ток диода при включении " + N(f.surge_peak_A) +
                " А требует допустимого импульсного тока не менее " + N(bridgeNeed.surge_A) +
                " А (1.5 x); у " + std::string(b.series->name) + " " + P(b.series->surge_A) + " А",
            f.surge_peak_A, b.series->surge_A / kBridgeSurgeMargin);
    // As with the capacitors, the limit is brought into the figure's terms: the rating over
    // kFuseMargin, set against the primary RMS current.
    if (o.fuse.rating_A < kFuseMargin * f.primary_rms_A * (1 - 1e-9))
        add("fuse_rating",
            "Fuse T " + P(o.fuse.rating_A) + " A is below 1.5 x the primary RMS current, " +
                N(kFuseMargin * f.primary_rms_A) + " A",
            "Предохранитель T " + P(o.fuse.rating_A) +
                " А меньше 1.5 x действующего тока первичной обмотки, " +
                N(kFuseMargin * f.primary_rms_A) + " А",
            f.primary_rms_A, o.fuse.rating_A / kFuseMargin);
    // The test uses the nominal melting I²t of the rating, while the text's figure uses the
    // melting stored in o.fuse.
    if (!FuseHoldsSwitchOn(o.fuse.rating_A, o.fuse.switch_on_i2t_A2s)) {
        const double holds = kFuseSwitchOnShare * o.fuse.melting.i2t_A2s;
        add("fuse_inrush",
            "Fuse T " + P(o.fuse.rating_A) + " A withstands " + N(holds) +
                " A²s over 10,000 switch-ons, less than the switch-on's " +
                N(o.fuse.switch_on_i2t_A2s) + " A²s: a soft start or a larger fuse",
            "Предохранитель T " + P(o.fuse.rating_A) + " А выдерживает " + N(holds) +
                " А²с за 10 000 включений, меньше I²t включения " + N(o.fuse.switch_on_i2t_A2s) +
                " А²с: плавный пуск или предохранитель больше",
            o.fuse.switch_on_i2t_A2s, holds);
    }
    // Only when a soft start is advised for the transformer's size and the outcome has none.
    if (o.soft_start.advised && !o.soft_start.values)
        add("soft_start",
            "Above " + P(standards::kSoftStartAdvisedAbove_VA) +
                " VA a soft start is advised; the transformer is " + P(t.rated_VA) + " VA",
            "Свыше " + P(standards::kSoftStartAdvisedAbove_VA) +
                " ВА рекомендуется плавный пуск; трансформатор " + P(t.rated_VA) + " ВА",
            t.rated_VA, standards::kSoftStartAdvisedAbove_VA);
    // Copied as the check raised it, texts, figure and limit included.
    if (const CheckWarning* clipping = Found(o.check.warnings, "sine_clipping"))
        all.push_back(*clipping);

    // In the table's order.
    std::vector<CheckWarning> ordered;
    // For each row in table order, every gathered warning with that code is appended in the order
    // it was added.
    for (const PartWarningRow& row : PartWarningRows)
        for (const CheckWarning& w : all)
            if (w.code == row.code)
                ordered.push_back(w);
    return ordered;
}

} // namespace ampsupply
