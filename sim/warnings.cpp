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
#include "remedy_trials.h"
#include "switch_on_primary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace ampsupply {

namespace {

// The sine counts as held within 0.1 % of PoutSine: the steady-state rule
// leaves the measured power that close.
constexpr double kSineShortfall = 1e-3;

bool Above(double value, double limit) {
    return value > limit;
}

bool SineShort(double value, double limit) {
    return value < limit * (1 - kSineShortfall);
}

// Standard toroid ratings above a power, rising (catalog/transformers.h).
std::vector<double> RatingsAbove(double va) {
    std::vector<double> ratings;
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
    const double high =
        std::min(kLargestCapacitanceStep * c_uF, static_cast<double>(InfoOf(Field::CfReal).high));
    std::vector<double> values;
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
    const double share = w.value / w.limit;
    const double count = std::ceil(share * share - 1e-9);
    w.remedies.push_back({"ripple_parallel", {count, d.CfReal}});
}

void AdviseSurge(CheckWarning& w, const CheckFigures&, const TSupplyDesign&, RemedyTrials*) {
    w.remedies.push_back({"soft_start", {}});
    w.remedies.push_back({"bridge_surge", {w.value}});
}

// The sine held by a transformer of a higher rating (same secondaries), or
// by a larger capacitance; where no capacitance helps, that is said too, as
// it is a builder's first thought.
void AdviseSine(CheckWarning& w, const CheckFigures&, const TSupplyDesign& d,
                RemedyTrials* trials) {
    if (!trials)
        return;
    const auto holds = [&](TSupplyDesign changed) {
        return !SineShort(trials->SinePower_W(changed), d.PoutSine);
    };
    if (trials->RatingSetsTheWindings()) {
        const std::vector<double> ratings = RatingsAbove(d.Ptrans);
        const double rating = FirstThatWorks(ratings, [&](double va) {
            TSupplyDesign changed = d;
            changed.Ptrans = va;
            return holds(changed);
        });
        if (rating > 0)
            w.remedies.push_back({"sine_rating", {rating}});
        else if (!ratings.empty())
            w.remedies.push_back({"sine_rating_none", {ratings.back()}});
    }
    const std::vector<double> capacitances = CapacitancesAbove(d.CfReal);
    const double capacitance = FirstThatWorks(capacitances, [&](double c) {
        TSupplyDesign changed = d;
        changed.CfReal = c;
        return holds(changed);
    });
    if (capacitance > 0) {
        w.remedies.push_back({"sine_capacitance", {capacitance}});
    } else if (!capacitances.empty()) {
        TSupplyDesign largest = d;
        largest.CfReal = capacitances.back();
        w.remedies.push_back(
            {"sine_capacitance_no_help", {largest.CfReal, trials->SinePower_W(largest)}});
    }
}

// A rating at least the thermal load it then carries (a transformer of a
// higher rating has stiffer windings and so carries a little more).
void AdviseThermal(CheckWarning& w, const CheckFigures&, const TSupplyDesign& d,
                   RemedyTrials* trials) {
    const std::vector<double> ratings = RatingsAbove(std::max(d.Ptrans, w.value) - 1e-9);
    if (!trials) {
        if (!ratings.empty())
            w.remedies.push_back({"thermal_rating_above", {w.value}});
        return;
    }
    double load = 0;
    const double rating = FirstThatWorks(ratings, [&](double va) {
        TSupplyDesign changed = d;
        changed.Ptrans = va;
        return trials->ThermalLoad_VA(changed) <= va;
    });
    if (rating > 0) {
        TSupplyDesign changed = d;
        changed.Ptrans = rating;
        load = trials->ThermalLoad_VA(changed);
        w.remedies.push_back({"thermal_rating", {rating, load}});
    } else {
        w.remedies.push_back(
            {"thermal_rating_above", {ratings.empty() ? w.value : ratings.back()}});
    }
}

using F = CheckFigures;
constexpr NumberKind kFigure = NumberKind::Figure;
constexpr NumberKind kPart = NumberKind::Part;

// clang-format off
constexpr std::array kWarningRows{
    WarningRow{"cap_voltage", &F::cap_voltage_high_mains_V,
               [](const TSupplyDesign& d) { return d.Ucap; }, &Above, kPart,
               "The capacitors charge to {value} V at high mains with no load, above their "
               "rating of {limit} V",
               "Конденсаторы заряжаются до {value} В при повышенной сети без нагрузки — выше их "
               "номинала {limit} В",
               &AdviseCapacitorVoltage},
    WarningRow{"cap_ripple", &F::capacitor_rms_A,
               [](const TSupplyDesign& d) { return TypicalRippleRating_A(d.CfReal); }, &Above,
               kFigure,
               "Each filter capacitor carries {value} A of ripple current (RMS), more than the "
               "{limit} A a typical capacitor of its size is rated for",
               "Пульсирующий ток каждого конденсатора фильтра, {value} А (действ.), больше "
               "{limit} А, на которые рассчитан типовой конденсатор такой емкости",
               &AdviseRipple},
    WarningRow{"surge_peak", &F::surge_peak_A,
               [](const TSupplyDesign&) { return kBridgeSurgeRating_A; }, &Above, kPart,
               "At switch-on a diode takes up to {value} A, above the {limit} A surge rating of "
               "a typical 35 A bridge",
               "При включении ток диода доходит до {value} А — больше допустимого импульсного "
               "тока типового моста на 35 А, {limit} А",
               &AdviseSurge},
    WarningRow{"sine_clipping", &F::pout_sine_W,
               [](const TSupplyDesign& d) { return d.PoutSine; }, &SineShort, kFigure,
               "The rails sag so far that a steady sine gives {value} W per channel, not the "
               "{limit} W of \"Pmax sin\"",
               "Напряжение плеч проседает так, что синус дает {value} Вт на канал, а не {limit} Вт "
               "«Р макс sin»",
               &AdviseSine},
    WarningRow{"thermal_va", &F::transformer_thermal_VA,
               [](const TSupplyDesign& d) { return d.Ptrans; }, &Above, kFigure,
               "The transformer heats as under {value} VA, above its rating of {limit} VA (the "
               "results' VA)",
               "Трансформатор греется как под нагрузкой {value} ВА — больше его мощности {limit} ВА "
               "(ВА в результатах)",
               &AdviseThermal},
};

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
};
// clang-format on

std::string Number(double value, NumberKind kind, char separator) {
    return kind == NumberKind::Part ? PartText(value, separator) : FigureText(value, separator);
}

// The template with each "{name}" replaced by its text.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string out(text);
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + std::string(name) + "}";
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
    return kWarningRows;
}

std::span<const RemedyRow> RemedyRows() {
    return kRemedyRows;
}

double TypicalRippleRating_A(double capacitance_uF) {
    return 0.045 * std::sqrt(capacitance_uF);
}

std::vector<CheckWarning> CheckWarnings(const CheckFigures& f, const TSupplyDesign& d,
                                        RemedyTrials* trials) {
    std::vector<CheckWarning> out;
    for (const WarningRow& row : kWarningRows) {
        const double value = f.*row.figure, limit = row.limit(d);
        if (!row.raised(value, limit))
            continue;
        CheckWarning warning{std::string(row.code), value, limit, {}, {}};
        row.advise(warning, f, d, trials);
        out.push_back(std::move(warning));
    }
    return out;
}

WarningText TextOf(const Remedy& remedy, char separator) {
    const RemedyRow& row = RemedyRowOf(remedy.code);
    const auto number = [&](std::size_t i) {
        return i < remedy.numbers.size() ? Number(remedy.numbers[i], row.kinds[i], separator)
                                         : std::string("?");
    };
    return {Filled(row.en, {{"0", number(0)}, {"1", number(1)}}),
            Filled(row.ru, {{"0", number(0)}, {"1", number(1)}})};
}

WarningText TextOf(const CheckWarning& warning, char separator) {
    if (!warning.written.en.empty())
        return warning.written;
    const WarningRow& row = WarningRowOf(warning.code);
    const std::string value = FigureText(warning.value, separator);
    const std::string limit = Number(warning.limit, row.limit_kind, separator);
    WarningText text{Filled(row.fact_en, {{"value", value}, {"limit", limit}}),
                     Filled(row.fact_ru, {{"value", value}, {"limit", limit}})};
    for (std::size_t i = 0; i < warning.remedies.size(); ++i) {
        const WarningText remedy = TextOf(warning.remedies[i], separator);
        text.en += (i == 0 ? ". What helps: " : "; ") + remedy.en;
        text.ru += (i == 0 ? ". Что поможет: " : "; ") + remedy.ru;
    }
    text.en += ".";
    text.ru += ".";
    return text;
}

namespace {

// Three significant digits, the switch-on warnings' own format.
std::string Short(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

} // namespace

void AddSwitchOnWarnings(std::vector<CheckWarning>& out, const CheckFigures& f, double diodePeak,
                         std::string_view bridge, double softOhm, double softDelay) {
    auto add = [&out](const char* code, std::string en, std::string ru, double value,
                      double limit) {
        CheckWarning w;
        w.code = code;
        w.value = value;
        w.limit = limit;
        w.written = {std::move(en), std::move(ru)};
        out.push_back(std::move(w));
    };
    const double withstand = kFuseSwitchOnShare * f.fuse_melting_i2t_A2s;
    auto fuseAdvice = [](double i2t, std::string& en, std::string& ru) {
        const double rating = FuseForSwitchOn_A(i2t);
        if (rating > 0) {
            en += "use a T " + Short(rating) + " A fuse";
            ru += "поставьте предохранитель T " + Short(rating) + " А";
        } else {
            en += "no T fuse of the table holds it";
            ru += "ни один предохранитель T таблицы его не выдерживает";
        }
    };
    const std::string fuse = "T " + Short(f.fuse_A);
    if (f.inrush_primary_i2t_A2s > withstand) {
        std::string en = "Switch-on I²t " + Short(f.inrush_primary_i2t_A2s) +
                         " A²s without a soft start is above the " + Short(withstand) + " A²s a " +
                         fuse + " A fuse withstands over 10,000 switch-ons: ";
        std::string ru = "I²t при включении без плавного пуска " + Short(f.inrush_primary_i2t_A2s) +
                         " А²с больше " + Short(withstand) + " А²с, которые предохранитель " +
                         fuse + " А выдерживает за 10 000 включений: ";
        if (f.soft_start_ohm > 0) {
            en += "add a soft start (" + Short(f.soft_start_ohm) + " Ohm bypassed after " +
                  Short(f.soft_start_delay_ms) + " ms) or ";
            ru += "добавьте плавный пуск (" + Short(f.soft_start_ohm) + " Ом, шунтируемый через " +
                  Short(f.soft_start_delay_ms) + " мс) или ";
        }
        fuseAdvice(f.inrush_primary_i2t_A2s, en, ru);
        add("fuse_inrush", std::move(en), std::move(ru), f.inrush_primary_i2t_A2s, withstand);
    }
    if (softOhm > 0 && f.inrush_primary_i2t_soft_A2s > withstand) {
        std::string en = "Switch-on I²t " + Short(f.inrush_primary_i2t_soft_A2s) +
                         " A²s with the soft start (" + Short(softOhm) + " Ohm, " +
                         Short(softDelay) + " ms) is above the " + Short(withstand) + " A²s a " +
                         fuse + " A fuse withstands over 10,000 switch-ons: ";
        std::string ru = "I²t при включении с плавным пуском (" + Short(softOhm) + " Ом, " +
                         Short(softDelay) + " мс) " + Short(f.inrush_primary_i2t_soft_A2s) +
                         " А²с больше " + Short(withstand) + " А²с, которые предохранитель " +
                         fuse + " А выдерживает за 10 000 включений: ";
        fuseAdvice(f.inrush_primary_i2t_soft_A2s, en, ru);
        add("fuse_inrush_soft", std::move(en), std::move(ru), f.inrush_primary_i2t_soft_A2s,
            withstand);
    }
    if (diodePeak > f.bridge_ifsm_A) {
        const BridgeSeries* larger = nullptr;
        for (const BridgeSeries& b : kBridgeSeries)
            if (b.surge_A >= diodePeak) {
                larger = &b;
                break;
            }
        std::string en = "Switch-on diode peak " + Short(diodePeak) + " A is above the IFSM " +
                         Short(f.bridge_ifsm_A) + " A of a " + std::string(bridge) + " bridge: ";
        std::string ru = "Пиковый ток диода при включении " + Short(diodePeak) + " А больше IFSM " +
                         Short(f.bridge_ifsm_A) + " А моста " + std::string(bridge) + ": ";
        if (larger) {
            en += "use a larger bridge (" + std::string(larger->name) + ", IFSM " +
                  Short(larger->surge_A) + " A) or a soft start";
            ru += "поставьте мост больше (" + std::string(larger->name) + ", IFSM " +
                  Short(larger->surge_A) + " А) или плавный пуск";
        } else {
            en += "use a soft start";
            ru += "поставьте плавный пуск";
        }
        add("bridge_surge", std::move(en), std::move(ru), diodePeak, f.bridge_ifsm_A);
    }
}

} // namespace ampsupply
