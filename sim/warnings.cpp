/*
 * Turns a check's figures into warnings with remedies and writes them out in English and Russian.
 * Each row of the warning table names a figure (a member pointer into CheckFigures), a limit
 * function, a comparison, two message templates and an advise function. CheckWarnings raises each
 * row whose comparison holds, and whose optional applies predicate passes, and lets its adviser
 * append remedy codes with numbers. Some advisers try changed designs through RemedyTrials, and
 * StartRerunAdvice starts those rows' advice on helper threads. TextOf looks up remedy and warning
 * rows by code and fills their placeholders with formatted numbers.
 */
#include "warnings.h"

#include "calc/fields.h"
#include "calc/number_rules.h"
#include "calc/supply_design.h"
#include "catalog/bridges.h"
#include "catalog/capacitors.h"
#include "catalog/eseries.h"
#include "catalog/fuses.h"
#include "catalog/transformers.h"
#include "check.h"
#include "circuit.h"
#include "helper_threads.h"
#include "remedy_trials.h"
#include "switch_on_primary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace ampsupply {

namespace {

// The sine counts as held within 0.1 % of PoutSine: the steady-state rule
// leaves the measured power that close.
constexpr double kSineShortfall = 1e-3;

// Strictly above, so a figure exactly at its limit raises nothing.
bool Above(double value, double limit) {
    return value > limit;
}

// Raised only below the limit less 0.1 %: with PoutSine 100 W, a sine of 99.95 W passes and 99.8 W
// is short.
bool SineShort(double value, double limit) {
    return value < limit * (1 - kSineShortfall);
}

// Standard toroid ratings above a power, rising (catalog/transformers.h).
std::vector<double> RatingsAbove(double va) {
    std::vector<double> ratings;
    // Strictly greater, so the rating equal to va is left out; the order is that of kToroidSizes.
    for (const ToroidSize& size : kToroidSizes)
        if (size.rated_VA > va)
            ratings.push_back(size.rated_VA);
    return ratings;
}

// A builder takes up to about five times the capacitance as a remedy; a
// trial at more would take long to settle and advise a bank nobody builds.
constexpr double kLargestCapacitanceStep = 5;

// Capacitances of the E6 series (catalog/capacitors.h) above c, up to five
// times c and what the capacitance field accepts, rising.
std::vector<double> CapacitancesAbove(double c_uF) {
    // The cap is the smaller of five times c and the field's upper bound: with c = 4700 µF and a
    // bound above 23500, it is 23500 µF.
    const double high =
        std::min(kLargestCapacitanceStep * c_uF, static_cast<double>(InfoOf(Field::CfReal).high));
    std::vector<double> values;
    // Decades 1, 10, 100, … up to the cap; within a decade each E6 step is kept only if it lies
    // strictly above c and at or below the cap.
    for (double decade = 1; decade <= high; decade *= 10)
        for (const double step : kE6) {
            // Rounded to 0.1 uF: 2.2 * 1000 is not 2200 in binary.
            const double value = std::round(step * decade * 10) / 10;
            if (value > c_uF && value <= high)
                values.push_back(value);
        }
    return values;
}

void AdviseCapacitorVoltage(CheckWarning& w, const CheckFigures&, const TSupplyDesign&,
                            RemedyTrials*) {
    // The first class in catalogue order that reaches the charged voltage is the remedy; when none
    // does, the voltage itself is given as a floor.
    for (const double rated : kCapacitorVoltageClasses_V)
        if (rated >= w.value) {
            w.remedies.push_back({"cap_voltage_class", {rated}});
            return;
        }
    w.remedies.push_back({"cap_voltage_above", {w.value}});
}

// n capacitors of C/n in parallel carry I/n each, against a rating of
// 0.045 sqrt(C/n): together sqrt(n) times one capacitor's.
void AdviseRipple(CheckWarning& w, const CheckFigures&, const TSupplyDesign& d, RemedyTrials*) {
    w.remedies.push_back({"ripple_rating", {w.value}});
    // share is the ripple current over one capacitor's rating; n capacitors carry sqrt(n) times
    // the rating, so n must reach share squared.
    const double share = w.value / w.limit;
    // With 6 A against 4 A, share is 1.5 and 2.25 rounds up to 3; the 1e-9 keeps an exact square,
    // share 2, at 4 and not 5.
    const double count = std::ceil(share * share - 1e-9);
    // The second number is the arm's whole capacitance, split among the count.
    w.remedies.push_back({"ripple_parallel", {count, d.CfReal}});
}

void AdviseSurge(CheckWarning& w, const CheckFigures&, const TSupplyDesign&, RemedyTrials*) {
    // Both remedies are offered: a soft start first, then a bridge rated for the peak the diode
    // took.
    w.remedies.push_back({"soft_start", {}});
    w.remedies.push_back({"bridge_surge", {w.value}});
}

// The sine held by a transformer of a higher rating (same secondaries), or
// by a larger capacitance; where no capacitance helps, that is said too, as
// it is a builder's first thought.
void AdviseSine(CheckWarning& w, const CheckFigures&, const TSupplyDesign& d,
                RemedyTrials* trials) {
    // Every remedy here rests on rerunning the sine power, so without trials the warning keeps no
    // remedy.
    if (!trials)
        return;
    // Takes a changed copy of the design and judges its sine against the original PoutSine with
    // the same 0.1 % allowance.
    const auto holds = [&](TSupplyDesign changed) {
        return !SineShort(trials->SinePower_W(changed), d.PoutSine);
    };
    // A larger rating is tried only where trials report that the rating sets the windings.
    if (trials->RatingSetsTheWindings()) {
        const std::vector<double> ratings = RatingsAbove(d.Ptrans);
        const double rating = FirstThatWorks(ratings, [&](double va) {
            TSupplyDesign changed = d;
            changed.Ptrans = va;
            return holds(changed);
        });
        // A positive result is the first rating that holds; otherwise, when there were ratings to
        // try, the largest is reported as not enough.
        if (rating > 0)
            w.remedies.push_back({"sine_rating", {rating}});
        else if (!ratings.empty())
            w.remedies.push_back({"sine_rating_none", {ratings.back()}});
    }
    const std::vector<double> capacitances = CapacitancesAbove(d.CfReal);
    // No E6 value lies between c and the cap: no capacitance remedy.
    if (capacitances.empty())
        return;
    // Larger capacitors seldom hold the sine up (the sag is mostly the
    // windings'), so the largest is asked first: where it does not help,
    // that one trial is the answer.
    TSupplyDesign largest = d;
    largest.CfReal = capacitances.back();
    // -1 marks that even the largest fails, which skips the search over the smaller values.
    const double capacitance = !holds(largest) ? -1 : FirstThatWorks(capacitances, [&](double c) {
        TSupplyDesign changed = d;
        changed.CfReal = c;
        return holds(changed);
    });
    if (capacitance > 0)
        w.remedies.push_back({"sine_capacitance", {capacitance}});
    else
        w.remedies.push_back(
            {"sine_capacitance_no_help", {largest.CfReal, trials->SinePower_W(largest)}});
}

// A rating at least the thermal load it then carries (a transformer of a
// higher rating has stiffer windings and so carries a little more).
void AdviseThermal(CheckWarning& w, const CheckFigures&, const TSupplyDesign& d,
                   RemedyTrials* trials) {
    // The floor is the larger of the present rating and the thermal load, less 1e-9 so that a
    // standard rating equal to it is still offered: with Ptrans 300 VA and a load of 500 VA, a 500
    // VA toroid is included.
    const std::vector<double> ratings = RatingsAbove(std::max(d.Ptrans, w.value) - 1e-9);
    if (!trials) {
        // Without trials the load under a new rating is unknown, so only a rating above the
        // present load is asked for, and only if a larger standard one exists.
        if (!ratings.empty())
            w.remedies.push_back({"thermal_rating_above", {w.value}});
        return;
    }
    double load = 0;
    const double rating = FirstThatWorks(ratings, [&](double va) {
        TSupplyDesign changed = d;
        changed.Ptrans = va;
        // A rating holds when the load it carries, recomputed with Ptrans changed, stays within
        // it.
        return trials->ThermalLoad_VA(changed) <= va;
    });
    if (rating > 0) {
        TSupplyDesign changed = d;
        changed.Ptrans = rating;
        // The load is recomputed for the found rating so the remedy can state it.
        load = trials->ThermalLoad_VA(changed);
        w.remedies.push_back({"thermal_rating", {rating, load}});
    } else {
        w.remedies.push_back(
            {"thermal_rating_above", {ratings.empty() ? w.value : ratings.back()}});
    }
}

// The switch-on's I^2 t against what the suggested T fuse withstands as a
// pulse repeated over the supply's life (catalog/fuses.h).
double FuseWithstand_A2s(const CheckFigures& f) {
    // The suggested fuse's nominal melting I^2 t scaled by kFuseSwitchOnShare; the limit of both
    // fuse rows.
    return kFuseSwitchOnShare * f.fuse_melting_i2t_A2s;
}

void AdviseSuggestedSoftStart(CheckWarning& w, const CheckFigures& f) {
    // A suggested resistance of 0 means none was needed, so no resistor is offered.
    if (f.soft_start_ohm > 0)
        w.remedies.push_back({"soft_start_resistor", {f.soft_start_ohm, f.soft_start_delay_ms}});
}

void AdviseFuseRating(CheckWarning& w) {
    // FuseForSwitchOn_A gives 0 when no catalogue rating's derated melting I^2 t reaches this I^2
    // t; then the largest rating is named as falling short.
    const double rating = FuseForSwitchOn_A(w.value);
    if (rating > 0)
        w.remedies.push_back({"fuse_t_rating", {rating}});
    else
        w.remedies.push_back({"fuse_t_none", {kFuseRatings_A.back()}});
}

void AdviseFuseInrush(CheckWarning& w, const CheckFigures& f, const TSupplyDesign&, RemedyTrials*) {
    // Without the soft start both remedies apply: the suggested resistor first, then a larger T
    // fuse.
    AdviseSuggestedSoftStart(w, f);
    AdviseFuseRating(w);
}

void AdviseFuseInrushSoft(CheckWarning& w, const CheckFigures&, const TSupplyDesign&,
                          RemedyTrials*) {
    // The soft start is already in, so only the fuse rating is left to change.
    AdviseFuseRating(w);
}

// A resistor takes energy only while it is in the primary: the soft start's
// own figures differ from the bare switch-on's only then.
bool SoftStartInUse(const CheckFigures& f) {
    // Used as the applies predicate of the soft-start fuse row, which is skipped when no resistor
    // takes energy.
    return f.soft_start_energy_J > 0;
}

// The first bridge series of the catalogue that carries the current and
// whose IFSM holds the peak.
void AdviseBridgeSurge(CheckWarning& w, const CheckFigures& f, const TSupplyDesign&,
                       RemedyTrials*) {
    // Catalogue order; the first series that carries the diode mean with the derating and whose
    // IFSM reaches the peak is the remedy.
    for (const BridgeSeries& b : kBridgeSeries)
        if (BridgeCarries(b, f.diode_mean_A) && b.surge_A >= w.value) {
            w.remedies.push_back({"bridge_series", {b.average_A, b.surge_A}});
            break;
        }
    AdviseSuggestedSoftStart(w, f);
    // Empty only when no series fits and no resistor was suggested; a plain soft start is offered
    // then.
    if (w.remedies.empty())
        w.remedies.push_back({"soft_start", {}});
}

using F = CheckFigures;
// Kinds pick how a number is written, through PartText or FigureText in Number.
constexpr NumberKind kFigure = NumberKind::Figure;
constexpr NumberKind kPart = NumberKind::Part;

// clang-format off
constexpr std::array kWarningRows{
    WarningRow{"cap_voltage", &F::cap_voltage_high_mains_V,
               [](const F&, const TSupplyDesign& d) { return d.Ucap; }, &Above, kPart,
               "The capacitors charge to {value} V at high mains with no load, above their "
               "rating of {limit} V",
               "Конденсаторы заряжаются до {value} В при повышенной сети без нагрузки — выше их "
               "номинала {limit} В",
               &AdviseCapacitorVoltage},
    WarningRow{"cap_ripple", &F::capacitor_rms_A,
               [](const F&, const TSupplyDesign& d) { return TypicalRippleRating_A(d.CfReal); }, &Above,
               kFigure,
               "Each filter capacitor carries {value} A of ripple current (RMS), more than the "
               "{limit} A a typical capacitor of its size is rated for",
               "Пульсирующий ток каждого конденсатора фильтра, {value} А (действ.), больше "
               "{limit} А, на которые рассчитан типовой конденсатор такой емкости",
               &AdviseRipple},
    WarningRow{"surge_peak", &F::surge_peak_A,
               [](const F&, const TSupplyDesign&) { return kBridgeSurgeRating_A; }, &Above, kPart,
               "At switch-on a diode takes up to {value} A, above the {limit} A surge rating of "
               "a typical 35 A bridge",
               "При включении ток диода доходит до {value} А — больше допустимого импульсного "
               "тока типового моста на 35 А, {limit} А",
               &AdviseSurge},
    WarningRow{"sine_clipping", &F::pout_sine_W,
               [](const F&, const TSupplyDesign& d) { return d.PoutSine; }, &SineShort, kFigure,
               "The rails sag so far that a steady sine gives {value} W per channel, not the "
               "{limit} W of \"Pmax sin\"",
               "Напряжение плеч проседает так, что синус дает {value} Вт на канал, а не {limit} Вт "
               "«Р макс sin»",
               &AdviseSine, nullptr, true},
    WarningRow{"thermal_va", &F::transformer_thermal_VA,
               [](const F&, const TSupplyDesign& d) { return d.Ptrans; }, &Above, kFigure,
               "The transformer heats as under {value} VA, above its rating of {limit} VA (the "
               "results' VA)",
               "Трансформатор греется как под нагрузкой {value} ВА — больше его мощности {limit} ВА "
               "(ВА в результатах)",
               &AdviseThermal, nullptr, true},
    WarningRow{"fuse_inrush", &F::inrush_primary_i2t_A2s,
               [](const F& f, const TSupplyDesign&) { return FuseWithstand_A2s(f); }, &Above,
               kFigure,
               "The primary's switch-on I²t without a soft start, {value} A²s, is above the "
               "{limit} A²s the suggested T fuse withstands over 10,000 switch-ons",
               "I²t первичной цепи при включении без плавного пуска, {value} А²с, больше "
               "{limit} А²с, которые предложенный предохранитель T выдерживает за 10 000 "
               "включений",
               &AdviseFuseInrush},
    WarningRow{"fuse_inrush_soft", &F::inrush_primary_i2t_soft_A2s,
               [](const F& f, const TSupplyDesign&) { return FuseWithstand_A2s(f); }, &Above,
               kFigure,
               "The primary's switch-on I²t with the soft start, {value} A²s, is above the "
               "{limit} A²s the suggested T fuse withstands over 10,000 switch-ons",
               "I²t первичной цепи при включении с плавным пуском, {value} А²с, больше {limit} "
               "А²с, которые предложенный предохранитель T выдерживает за 10 000 включений",
               &AdviseFuseInrushSoft, &SoftStartInUse},
    WarningRow{"bridge_surge", &F::inrush_diode_peak_A,
               [](const F& f, const TSupplyDesign&) { return f.bridge_ifsm_A; }, &Above, kPart,
               "At switch-on through the primary a diode takes up to {value} A, above the "
               "{limit} A surge rating (IFSM) of the bridge the check picks",
               "При включении с учетом первичной цепи ток диода доходит до {value} А — больше "
               "ударного тока (IFSM) выбранного моста, {limit} А",
               &AdviseBridgeSurge},
};

// Each code an adviser pushes must have a row here, or TextOf throws; the kinds give one format
// per placeholder, {0} and {1}.
constexpr std::array kRemedyRows{
    RemedyRow{"cap_voltage_class", "capacitors rated {0} V or more",
              "конденсаторы на {0} В или выше", {kPart, kPart}},
    RemedyRow{"cap_voltage_above", "capacitors rated above {0} V",
              "конденсаторы на напряжение выше {0} В", {kFigure, kFigure}},
    RemedyRow{"ripple_rating", "capacitors rated for {0} A of ripple current or more at 100 Hz",
              "конденсаторы с допустимым пульсирующим током от {0} А при 100 Гц",
              {kFigure, kFigure}},
    RemedyRow{"ripple_parallel", "{0} capacitors in parallel in each arm, {1} µF together",
              "конденсаторы параллельно, по {0} шт. в плече, вместе {1} мкФ", {kPart, kPart}},
    RemedyRow{"soft_start",
              "a soft start: an inrush limiter (NTC), or a resistor bypassed by a relay, in the "
              "primary",
              "плавный пуск: термистор (NTC) или резистор с шунтирующим реле в цепи первичной "
              "обмотки",
              {kPart, kPart}},
    RemedyRow{"bridge_surge", "a bridge rated for {0} A of surge current or more",
              "мост с допустимым импульсным током от {0} А", {kFigure, kFigure}},
    RemedyRow{"sine_rating", "a transformer rated {0} VA or more",
              "трансформатор мощностью от {0} ВА", {kPart, kPart}},
    RemedyRow{"sine_rating_none", "no standard transformer up to {0} VA",
              "ни один типовой трансформатор до {0} ВА", {kPart, kPart}},
    RemedyRow{"sine_capacitance", "C of {0} µF or more in each arm", "емкость от {0} мкФ в плече",
              {kPart, kPart}},
    RemedyRow{"sine_capacitance_no_help", "not larger capacitors: {0} µF gives only {1} W",
              "но не большая емкость: при {0} мкФ только {1} Вт", {kPart, kFigure}},
    RemedyRow{"thermal_rating", "a transformer rated {0} VA or more (its thermal load then is {1} VA)",
              "трансформатор мощностью от {0} ВА (тепловая нагрузка тогда {1} ВА)",
              {kPart, kFigure}},
    RemedyRow{"thermal_rating_above", "a transformer rated above {0} VA",
              "трансформатор мощностью больше {0} ВА", {kFigure, kFigure}},
    RemedyRow{"soft_start_resistor",
              "a soft start: {0} Ω in the primary, bypassed by a relay after {1} ms",
              "плавный пуск: {0} Ом в цепи первичной обмотки, шунтируемый реле через {1} мс",
              {kPart, kPart}},
    RemedyRow{"fuse_t_rating", "a T {0} A fuse", "предохранитель T {0} А", {kPart, kPart}},
    RemedyRow{"fuse_t_none", "a soft start, as no T fuse up to {0} A holds it",
              "плавный пуск: его не выдерживает ни один предохранитель T до {0} А",
              {kPart, kPart}},
    RemedyRow{"bridge_series",
              "a bridge from a series rated {0} A, with a surge rating (IFSM) of {1} A",
              "мост серии на {0} А с ударным током (IFSM) {1} А", {kPart, kPart}},
};
// clang-format on

std::string Number(double value, NumberKind kind, char separator) {
    // A part value goes through PartText and a computed figure through FigureText.
    return kind == NumberKind::Part ? PartText(value, separator) : FigureText(value, separator);
}

// The template with each "{name}" replaced by its text.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string out(text);
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + std::string(name) + "}";
        // The search resumes past the inserted text, so a value that itself contains the mark is
        // not replaced again; marks with no value given stay as they are.
        for (std::size_t at = out.find(mark); at != std::string::npos;
             at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    return out;
}

const RemedyRow& RemedyRowOf(std::string_view code) {
    for (const RemedyRow& row : kRemedyRows)
        if (row.code == code)
            return row;
    // An unknown code is a programming error, not a user's input.
    throw std::logic_error("no remedy row " + std::string(code));
}

const WarningRow& WarningRowOf(std::string_view code) {
    for (const WarningRow& row : kWarningRows)
        if (row.code == code)
            return row;
    throw std::logic_error("no warning row " + std::string(code));
}

} // namespace

std::span<const WarningRow> WarningRows() {
    // The tables are static, so the span stays valid for the program's life.
    return kWarningRows;
}

std::span<const RemedyRow> RemedyRows() {
    return kRemedyRows;
}

double TypicalRippleRating_A(double capacitance_uF) {
    // 0.045 sqrt(C in µF): 10000 µF gives 4.5 A.
    return 0.045 * std::sqrt(capacitance_uF);
}

namespace {

// The row's warning without its remedies, when it is raised on f.
std::optional<CheckWarning> Raised(const WarningRow& row, const CheckFigures& f,
                                   const TSupplyDesign& d) {
    // A row without applies is always checked.
    if (row.applies && !row.applies(f))
        return std::nullopt;
    // The figure is read through the row's member pointer; the limit may depend on other figures,
    // as the fuse rows' do, or on the design.
    const double value = f.*row.figure, limit = row.limit(f, d);
    if (!row.raised(value, limit))
        return std::nullopt;
    // Remedies and written text start empty; the row's adviser fills the remedies.
    return CheckWarning{std::string(row.code), value, limit, {}, {}};
}

} // namespace

std::vector<CheckWarning> CheckWarnings(const CheckFigures& f, const TSupplyDesign& d,
                                        RemedyTrials* trials) {
    std::vector<CheckWarning> out;
    for (const WarningRow& row : kWarningRows)
        if (std::optional<CheckWarning> warning = Raised(row, f, d)) {
            // The adviser fills the warning in place before it is moved into the list.
            row.advise(*warning, f, d, trials);
            out.push_back(*std::move(warning));
        }
    return out;
}

std::vector<std::size_t> StartRerunAdvice(const CheckFigures& known, const TSupplyDesign& d,
                                          RemedyTrials& trials, HelperThreads& helpers) {
    std::vector<std::size_t> started;
    // Only rows marked to rerun, and only where they are raised, start advice.
    for (const WarningRow& row : kWarningRows)
        if (row.reruns)
            if (std::optional<CheckWarning> warning = Raised(row, known, d))
                started.push_back(helpers.Start(
                    [&row, known, &d, &trials, scratch = *std::move(warning)]() mutable {
                        // The remedies written to scratch are dropped with the task; its only
                        // lasting effect is through the calls it makes on trials.
                        row.advise(scratch, known, d, &trials);
                    }));
    // Returns what helpers.Start handed back for each started task.
    return started;
}

WarningText TextOf(const Remedy& remedy, char separator) {
    const RemedyRow& row = RemedyRowOf(remedy.code);
    const auto number = [&](std::size_t i) {
        // A remedy with fewer numbers than its template asks for shows "?" in place of each
        // missing one.
        return i < remedy.numbers.size() ? Number(remedy.numbers[i], row.kinds[i], separator)
                                         : std::string("?");
    };
    // Both languages are filled with the same numbers.
    return {Filled(row.en, {{"0", number(0)}, {"1", number(1)}}),
            Filled(row.ru, {{"0", number(0)}, {"1", number(1)}})};
}

WarningText TextOf(const CheckWarning& warning, char separator) {
    // A warning whose English text is already written is returned as is, without rebuilding.
    if (!warning.written.en.empty())
        return warning.written;
    const WarningRow& row = WarningRowOf(warning.code);
    // The value is always a computed figure; the limit's format follows the row.
    const std::string value = FigureText(warning.value, separator);
    const std::string limit = Number(warning.limit, row.limit_kind, separator);
    WarningText text{Filled(row.fact_en, {{"value", value}, {"limit", limit}}),
                     Filled(row.fact_ru, {{"value", value}, {"limit", limit}})};
    for (std::size_t i = 0; i < warning.remedies.size(); ++i) {
        const WarningText remedy = TextOf(warning.remedies[i], separator);
        // The first remedy follows ". What helps: ", each later one "; ", and the whole ends with
        // a single period.
        text.en += (i == 0 ? ". What helps: " : "; ") + remedy.en;
        text.ru += (i == 0 ? ". Что поможет: " : "; ") + remedy.ru;
    }
    text.en += ".";
    text.ru += ".";
    return text;
}

} // namespace ampsupply
